// Where each word of a frame goes. On the whole chip (the default) every word is kept where it is
// sent. With the memory map of the bootloader firmware (firmware/memory_map.inc; the 8K-word map
// of the PIC16F876/877) the simulated chip does what that firmware does: a word in the
// bootloader's own region at the top of program memory, or at an address where the chip has no
// memory, refuses the whole frame; the program's reset words 0x0000-0x0003 go into the reset slot
// of the bootloader's region, as the bootloader's own jump stays at 0x0000; the ID words and the
// configuration word are accepted and not written, as the chip cannot write them itself; program
// and EEPROM words are kept where they are sent.
#ifndef HEXPUSH_SIMULATORS_TARGET_FIRMWARE_MAP_H
#define HEXPUSH_SIMULATORS_TARGET_FIRMWARE_MAP_H

#include <cstdint>

#include "firmware/memory_map.inc"
#include "simulators/target/memory.h"

namespace target {

enum class map_kind { whole_chip, firmware };

// The bootloader's region, BOOT_REGION_START up to PROGRAM_END, and the reset slot inside it.
constexpr std::uint32_t BOOT_REGION_START = PROGRAM_END - BOOT_WORDS;
constexpr std::uint32_t RESET_SLOT_START = BOOT_REGION_START + RESET_SLOT_OFFSET;
static_assert(RESET_SLOT_START + RESET_WORDS <= PROGRAM_END, "the reset slot lies in the region");

enum class placement_kind { stored, skipped, refused };

struct word_destination {
    placement_kind placement;
    std::uint32_t address;  // where a stored word goes; the word's own address otherwise
};

word_destination destination(map_kind map, std::uint32_t word_address);

}  // namespace target

#endif
