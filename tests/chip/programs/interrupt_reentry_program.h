// interrupt_reentry.asm, a program for the bootloader to load
// (interrupt_reentry-20mhz-<baud>.hex in HEXPUSH_CHIP_TEST_PROGRAMS, for the chip at 20 MHz):
// it opens the USART at baud, sends READY, enables RCIE, PEIE and GIE and waits in bank 3 with
// IRP set; the first byte from the line makes it start a data EEPROM write (REENTRY_EEPROM_BYTE)
// and jump to 0x0000 at once, with interrupts on, bank 3, PCLATH 0x07 and the write under way.
// A bootloader that copes answers the host's next sync and takes a new download, and the EEPROM
// byte is written; one that does not lose the line's bytes to the program's handler, or uses
// the wrong bank, or spoils the write. Run as the chip's firmware, its own 0x0000 starts it again
// and it sends READY again. The same file serves every chip the bootloader does.
#ifndef HEXPUSH_TESTS_CHIP_PROGRAMS_INTERRUPT_REENTRY_PROGRAM_H
#define HEXPUSH_TESTS_CHIP_PROGRAMS_INTERRUPT_REENTRY_PROGRAM_H

#include <stdint.h>

#include <string>

#include "tests/support/hex_file.h"

inline std::string interrupt_reentry_file(unsigned long baud) {
    return std::string(HEXPUSH_CHIP_TEST_PROGRAMS) + "/interrupt_reentry-20mhz-" +
           std::to_string(baud) + ".hex";
}

inline word_map interrupt_reentry_words(unsigned long baud) {
    return hex_file_words(interrupt_reentry_file(baud));
}

// The byte it sends once it runs.
constexpr uint8_t REENTRY_READY = 0x5A;

// The data EEPROM byte it writes on its way to 0x0000, as the chip's dump shows it.
inline word_map reentry_eeprom_byte() {
    return {{0x217E, 0xA7}};
}

#endif
