// A case of a rule that maps the UART that the program chose to its device: the UART's base, the
// port text, and the device that they give. The Windows rule (windows_port_name_test.cpp) is a
// table of these; the POSIX one (device_path_test.cpp), which may also refuse a text, takes the
// two bases from here.
#ifndef HEXPUSH_TESTS_PLATFORM_DEVICE_CASE_H
#define HEXPUSH_TESTS_PLATFORM_DEVICE_CASE_H

#include <stdint.h>

#include <ostream>

// The two UARTs' bases, as the PC has them.
constexpr uint16_t COM1 = 0x3F8;
constexpr uint16_t COM2 = 0x2F8;

struct device_case {
    const char* name;
    uint16_t base;
    const char* port_text;
    const char* device;
};

inline void PrintTo(const device_case& c, std::ostream* os) {
    *os << c.name;
}

#endif
