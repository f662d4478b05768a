// The chip tests' own programs as the build assembles them (<program>-<clock in MHz>mhz-<baud>.hex
// in HEXPUSH_CHIP_TEST_FIRMWARE): echo.asm for the line (at 20 MHz, and at 4 MHz for 9600 baud),
// self_write.asm for the self-writes (20 MHz, 9600 baud). For each: the file, hexpush-chip's
// option that runs it, and its words, which the chip holds with nothing else loaded.
#ifndef HEXPUSH_TESTS_CHIP_ECHO_PROGRAM_H
#define HEXPUSH_TESTS_CHIP_ECHO_PROGRAM_H

#include <string>

#include "tests/support/hex_file.h"

inline std::string test_program_file(const std::string& program, unsigned long baud,
                                     unsigned long mhz = 20) {
    return std::string(HEXPUSH_CHIP_TEST_FIRMWARE) + "/" + program + "-" + std::to_string(mhz) +
           "mhz-" + std::to_string(baud) + ".hex";
}

inline std::string echo_file(unsigned long baud, unsigned long mhz = 20) {
    return test_program_file("echo", baud, mhz);
}

inline std::string echo_firmware(unsigned long baud, unsigned long mhz = 20) {
    return "--firmware=" + echo_file(baud, mhz);
}

inline word_map echo_words(unsigned long baud) {
    return hex_file_words(echo_file(baud));
}

inline std::string self_write_file() {
    return test_program_file("self-write", 9600);
}

#endif
