// Which Windows device a UART of the program stands for. The program chooses the UART from its
// port text (COM2's for "com2" in any case, COM1's for anything else); the device then follows
// from the base and, for COM1's registers, from the text: "COMn" or "\\.\COMn" (any case, any
// number) is that port, anything else the first one.
#ifndef HEXPUSH_PLATFORM_WIN32_PORT_NAME_H
#define HEXPUSH_PLATFORM_WIN32_PORT_NAME_H

#include <stdint.h>

#include <string>

// "\\.\COMn": the name that opens every port, COM10 and above included.
std::string windows_device_for_port(uint16_t base, const char* port_text);

#endif
