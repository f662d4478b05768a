// The files that the board tests' build makes (tests/chip/board/CMakeLists.txt): the programs
// for the bootloader to load, and the bootloader built with the watchdog on for each firmware
// image, at 20 MHz and 115200 baud.
#ifndef HEXPUSH_TESTS_CHIP_BOARD_BOARD_FILES_H
#define HEXPUSH_TESTS_CHIP_BOARD_BOARD_FILES_H

#include <string>

#include "simulators/common/parts.h"

constexpr unsigned long BOARD_BAUD = 115200;

// reset_cause.hex, tmr0_prescaler.hex.
inline std::string board_program(const std::string& name) {
    return std::string(HEXPUSH_BOARD_FILES) + "/" + name + ".hex";
}

inline std::string watchdog_firmware(const pic_part& part) {
    return std::string(HEXPUSH_BOARD_FILES) + "/watchdog-boot-" + part.image + "-20mhz-115200.hex";
}

#endif
