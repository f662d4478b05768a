// The chip tests' own program, echo.asm, as the build assembles it for the chip at 20 MHz
// (echo-20mhz-<baud>.hex in HEXPUSH_CHIP_TEST_FIRMWARE): the file, hexpush-chip's option that
// runs it, and its words, which the chip holds with nothing else loaded.
#ifndef HEXPUSH_TESTS_CHIP_ECHO_PROGRAM_H
#define HEXPUSH_TESTS_CHIP_ECHO_PROGRAM_H

#include <string>

#include "tests/support/hex_file.h"

inline std::string echo_file(unsigned long baud) {
    return std::string(HEXPUSH_CHIP_TEST_FIRMWARE) + "/echo-20mhz-" + std::to_string(baud) + ".hex";
}

inline std::string echo_firmware(unsigned long baud) {
    return "--firmware=" + echo_file(baud);
}

inline word_map echo_words(unsigned long baud) {
    return hex_file_words(echo_file(baud));
}

#endif
