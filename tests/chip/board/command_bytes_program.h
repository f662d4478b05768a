// The program that the board tests download, in frames of one group each: its first three groups
// (0x0000, 0x0004, 0x0008) are a whole program that toggles RB0 about every 40 ms from its start
// on, so that a test that watches RB0 sees at once whether even a part of a download was started;
// two more groups never run and carry the bootloader's commands as data: the frame at 0x0100
// holds ED first and last, the one at 0x0104 E3, E1, E5 and EA, and the third group ends in E3.
#ifndef HEXPUSH_TESTS_CHIP_BOARD_COMMAND_BYTES_PROGRAM_H
#define HEXPUSH_TESTS_CHIP_BOARD_COMMAND_BYTES_PROGRAM_H

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "tests/chip/download.h"

// The groups of the toggling program, and those with command bytes.
constexpr uint16_t TOGGLE_GROUPS[] = {0x0000, 0x0004, 0x0008};
constexpr uint16_t RUN_BYTES_GROUP = 0x0100, WRITE_BYTES_GROUP = 0x0104;

inline word_map command_bytes_program() {
    const uint16_t toggle[] = {
        0x1683,  // 0000  bsf    STATUS, RP0
        0x0186,  // 0001  clrf   TRISB          RB0 an output
        0x1283,  // 0002  bcf    STATUS, RP0
        0x2804,  // 0003  goto   0x0004
        0x3001,  // 0004  movlw  1
        0x0686,  // 0005  xorwf  PORTB, f       RB0 toggles
        0x0BA0,  // 0006  decfsz 0x20, f        256 * 256 * 3 cycles: about 40 ms at 20 MHz
        0x2806,  // 0007  goto   0x0006
        0x0BA1,  // 0008  decfsz 0x21, f
        0x2806,  // 0009  goto   0x0006
        0x2804,  // 000A  goto   0x0004
        0x00E3,  // 000B  never runs
    };
    const uint16_t run_bytes[] = {0x00ED, 0x01EA, 0x02E9, 0x03ED};
    const uint16_t write_bytes[] = {0x00E3, 0x01E1, 0x02E5, 0x03EA};
    word_map words;
    for (uint16_t i = 0; i < 12; i++)
        words[i] = toggle[i];
    for (uint16_t i = 0; i < 4; i++) {
        words[RUN_BYTES_GROUP + i] = run_bytes[i];
        words[WRITE_BYTES_GROUP + i] = write_bytes[i];
    }
    return words;
}

// The first word of the program, as the bootloader on part places it, that memory does not hold
// ("2104: 3F held FF"); empty when it holds them all. The dump leaves erased words out.
inline std::string missing_word(const word_map& memory, const word_map& program,
                                const pic_part& part) {
    for (const auto& [address, value] : placed(program, part)) {
        const auto found = memory.find(address);
        const unsigned held = found != memory.end()    ? found->second
                              : address >= EEPROM_BASE ? 0xFF
                                                       : 0x3FFF;
        if (held != value) {
            char text[48];
            snprintf(text, sizeof text, "%04X: %X held %X", static_cast<unsigned>(address),
                     static_cast<unsigned>(value), held);
            return text;
        }
    }
    return "";
}

#endif
