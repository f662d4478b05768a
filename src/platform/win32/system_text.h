// The system's own text for a Windows error code, as the messages of the host layer quote it.
#ifndef HEXPUSH_PLATFORM_WIN32_SYSTEM_TEXT_H
#define HEXPUSH_PLATFORM_WIN32_SYSTEM_TEXT_H

#include <string>

// FormatMessage's text without its closing full stop and line end, so that it reads as
// strerror's does in the same messages; "error N" when the system has no text for it.
std::string system_text(unsigned long error);

#endif
