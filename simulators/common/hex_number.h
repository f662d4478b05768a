// Numbers as the simulators write them in their logs, dumps and reports: upper-case hex digits of
// a fixed width.
#ifndef HEXPUSH_SIMULATORS_COMMON_HEX_NUMBER_H
#define HEXPUSH_SIMULATORS_COMMON_HEX_NUMBER_H

#include <string>

// The low digits hex digits of value, leading zeros included ("0A", "1F01").
inline std::string hex(unsigned long value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 0xF];
    return text;
}

#endif
