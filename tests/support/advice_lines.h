// The lines of advice that hexpush prints on standard error, as the layers above the unit tests
// (e2e, DOS, Windows, chip) expect them: the search that heard nothing, and the row after each
// refusal byte of our firmware, those of an address with the refused block's first and last
// word. tests/console/advice_test.cpp owns the texts; this is their one copy for the other layers.
#ifndef HEXPUSH_TESTS_SUPPORT_ADVICE_LINES_H
#define HEXPUSH_TESTS_SUPPORT_ADVICE_LINES_H

#include <stdint.h>
#include <stdio.h>

#include <string>

namespace advice_lines {

// After "No bootloader answered on PORT in N s", when the line brought nothing.
const std::string SEARCH_HEARD_NOTHING =
    "Nothing came back: check the wiring, the port, the speed and the board's power\n"
    "After a download that ended well the board runs its program, which answers nothing: reset "
    "it while hexpush calls; a bootloader built for another crystal answers nothing either\n";

const std::string REFUSED_COUNT =
    "The block's byte count came damaged: a frame damaged on the line; check the wiring and the "
    "speed, and download again\n";
const std::string REFUSED_CHECKSUM =
    "The block's data did not match its checksum: a frame damaged on the line; download again, "
    "and if it stays, lower the speed or check the cable\n";
const std::string WRITE_FAILED =
    "The chip's memory did not read back as written: worn flash or EEPROM, a supply too low for "
    "writing, or self-writes forbidden by the configuration word (see docs/firmware.md)\n";
const std::string REFUSED_INCOMPLETE =
    "The block came cut short or with broken bytes: check the cable, the adapter's flow "
    "control, and that no other program uses the port; download again\n";
const std::string REFUSED_SESSION =
    "The bootloader would not start a program from a session that was not clean: a byte was "
    "damaged, lost or added on the line, or the session had closed; download again\n";

// "The block 0xFIRST-0xLAST " and the rest of an address row.
inline std::string block_row(uint16_t first, uint16_t last, const char* rest) {
    char words[32];
    snprintf(words, sizeof words, "The block 0x%04X-0x%04X ", first, last);
    return words + std::string(rest);
}

// The refused block ends in the region of an 8K part (or past the flash of a 4K one).
inline std::string into_the_region(uint16_t first, uint16_t last) {
    return block_row(first, last,
                     "reaches the bootloader's region: keep the program below 0x1E00 on an 8K part "
                     "(PIC16F876/877), below 0x0E00 on a 4K part (PIC16F873/874)\n");
}

// It ends where only a 4K part refuses: its region, or past its flash.
inline std::string into_the_region_of_4k(uint16_t first, uint16_t last) {
    return block_row(first, last,
                     "reaches the bootloader's region or past the flash of a 4K part "
                     "(PIC16F873/874), whose region starts at 0x0E00: keep the program below "
                     "0x0E00\n");
}

// It ends between the ID words and the EEPROM, where the chip has no memory.
inline std::string where_no_memory(uint16_t first, uint16_t last) {
    return block_row(first, last,
                     "lies where the chip has no memory: of 0x2000-0x20FF only the ID words "
                     "0x2000-0x2003 and the configuration word 0x2007 are taken\n");
}

// It ends in the EEPROM: the download marker, or past the EEPROM's end.
inline std::string into_the_marker(uint16_t first, uint16_t last) {
    return block_row(first, last,
                     "reaches the download marker or past the EEPROM: keep EEPROM data below "
                     "0x21FE on an 8K part, below 0x217E on a 4K part\n");
}

}  // namespace advice_lines

#endif
