// Windows error texts through FormatMessage.
#include "platform/win32/system_text.h"

#include <stdio.h>
#include <windows.h>

std::string system_text(unsigned long error) {
    char buffer[512];
    DWORD n =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, sizeof buffer, nullptr);
    std::string text(buffer, n);
    while (!text.empty() &&
           (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    if (text.empty()) {
        snprintf(buffer, sizeof buffer, "error %lu", error);
        text = buffer;
    }
    return text;
}
