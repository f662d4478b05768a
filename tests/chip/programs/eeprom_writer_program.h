// eeprom_writer.asm, a program for the bootloader to load (EEPROM_WRITER_FILE in
// HEXPUSH_CHIP_TEST_PROGRAMS): it writes four data EEPROM bytes as code for the older PICs does,
// without touching EECON1.EEPGD or EEADRH, then sets RB0 once (watch it with --watch=rb0) and
// waits. Started by a bootloader that leaves EEPGD set, those writes go to program memory at
// EEADRH:EEADR instead (words 0x0060-0x0063 with EEADRH 0); with EEADRH left other than 0, to
// other EEPROM bytes. The same file serves every chip the bootloader does.
#ifndef HEXPUSH_TESTS_CHIP_PROGRAMS_EEPROM_WRITER_PROGRAM_H
#define HEXPUSH_TESTS_CHIP_PROGRAMS_EEPROM_WRITER_PROGRAM_H

#include <string>

#include "tests/support/hex_file.h"

inline std::string eeprom_writer_file() {
    return std::string(HEXPUSH_CHIP_TEST_PROGRAMS) + "/eeprom_writer.hex";
}

inline word_map eeprom_writer_words() {
    return hex_file_words(eeprom_writer_file());
}

// The pin it sets once its last byte is written; its one edge says it is done.
inline const char EEPROM_WRITER_DONE_PIN[] = "rb0";

// What it writes, as the chip's dump shows the data EEPROM (word 0x2100 + address).
inline word_map eeprom_writer_bytes() {
    return {{0x2160, 0xC0}, {0x2161, 0xC1}, {0x2162, 0xC2}, {0x2163, 0xC3}};
}

// The program words the same writes reach when EEPGD is left set and EEADRH is 0.
inline constexpr unsigned EEPROM_WRITER_STRAY_WORDS[] = {0x0060, 0x0061, 0x0062, 0x0063};

#endif
