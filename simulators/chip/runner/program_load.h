// A program already loaded through the bootloader, put into the firmware's image as the
// bootloader would have put it: the program's words 0x0000-0x0003 into the reset slot, its EEPROM
// words (low byte) into the data EEPROM, its ID and configuration words left out (the chip cannot
// write them), the rest into flash, and the download marker (the EEPROM's last two bytes) done,
// as the bootloader leaves it at the end of a first download. Words in the bootloader's region,
// in the marker or outside the chip's memory are refused. And the image in the form that gpsim
// loads.
#ifndef HEXPUSH_SIMULATORS_CHIP_RUNNER_PROGRAM_LOAD_H
#define HEXPUSH_SIMULATORS_CHIP_RUNNER_PROGRAM_LOAD_H

#include <string>

#include "simulators/common/intel_hex.h"
#include "simulators/common/parts.h"

namespace chip {

// firmware with program in it, on part; false with the reason in error.
bool merge_program(const word_map& program, const pic_part& part, word_map& firmware,
                   std::string& error);
// Every byte of the part's data EEPROM that image leaves out set to FF, as on an erased chip
// (gpsim's EEPROM starts at 00).
void erase_eeprom_gaps(const pic_part& part, word_map& image);
// The image as gpsim is to load it: INHX32 (a type-4 record of upper address 0 first), data
// records of up to 16 bytes.
std::string gpsim_image_text(const word_map& image);

}  // namespace chip

#endif
