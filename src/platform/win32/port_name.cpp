// Port text to Windows device name.
#include "platform/win32/port_name.h"

#include <ctype.h>
#include <string.h>

#include "platform/pc_hardware.h"

namespace {

// The digits of "COMn" at text, in any case; empty when text is not that.
std::string port_number(const char* text) {
    if (toupper(static_cast<unsigned char>(text[0])) != 'C' ||
        toupper(static_cast<unsigned char>(text[1])) != 'O' ||
        toupper(static_cast<unsigned char>(text[2])) != 'M')
        return "";
    const char* digits = text + 3;
    size_t n = strlen(digits);
    if (n == 0 || strspn(digits, "0123456789") != n)
        return "";
    return digits;
}

}  // namespace

std::string windows_device_for_port(uint16_t base, const char* port_text) {
    if (base == COM2_BASE)
        return "\\\\.\\COM2";
    const char* text = port_text;
    if (strncmp(text, "\\\\.\\", 4) == 0)
        text += 4;
    std::string number = port_number(text);
    return "\\\\.\\COM" + (number.empty() ? std::string("1") : number);
}
