// Small pieces of text: numbers in upper-case hex of a fixed width, as the log and the report
// write them (the simulators' own, hex_number.h), and counted nouns.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_TEXT_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_TEXT_H

#include <string>

#include "simulators/common/hex_number.h"

namespace target {

// "1 word", "2 words".
inline std::string count_of(unsigned long n, const std::string& noun) {
    return std::to_string(n) + ' ' + noun + (n == 1 ? "" : "s");
}

}  // namespace target

#endif
