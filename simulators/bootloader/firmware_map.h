// Where each word of a frame goes. On the whole chip (the default) every word is kept where it is
// sent. With the memory map of the bootloader firmware (firmware/memory_map.inc) for one of the
// parts it serves (simulators/common/parts.h), the simulated chip does what that firmware does: a
// word in the bootloader's own region at the top of that part's program memory, at an address
// where the part has no memory, or in the two data EEPROM bytes at its top that hold the download
// marker refuses the whole frame; the program's reset words 0x0000-0x0003 go into the reset slot
// of the bootloader's region, as the bootloader's own jump stays at 0x0000; the ID words and the
// configuration word are accepted and not written, as the chip cannot write them itself; program
// and EEPROM words are kept where they are sent. The marker's two bytes, S (a session count) and D
// (done), are the firmware's own to write (firmware_writes.h); reads and checksums see them as
// erased.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_FIRMWARE_MAP_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_FIRMWARE_MAP_H

#include <cstdint>

#include "firmware/memory_map.inc"
#include "simulators/bootloader/memory.h"
#include "simulators/common/parts.h"

namespace target {

// The words a program group of the flash holds: aligned groups of four.
constexpr std::uint32_t GROUP_WORDS = 4;
constexpr std::uint32_t group_of(std::uint32_t word_address) {
    return word_address & ~(GROUP_WORDS - 1);
}

// The map that frames are taken by: the whole chip, or the firmware's for a part (--firmware-map
// without a part: DEFAULT_PART).
struct memory_map {
    const pic_part* part = nullptr;  // nullptr: the whole chip

    bool firmware() const { return part != nullptr; }
    // The firmware's figures, for a part only.
    std::uint32_t boot_start() const { return part->boot_start(); }
    std::uint32_t reset_slot() const { return part->reset_slot(); }
    // The word addresses of the marker's bytes in the data EEPROM.
    std::uint32_t marker_s() const { return EEPROM_BASE + EEPROM_MARKER_S(part->eeprom_bytes); }
    std::uint32_t marker_d() const { return EEPROM_BASE + EEPROM_MARKER_D(part->eeprom_bytes); }
    bool marker_byte(std::uint32_t word_address) const {
        return firmware() && (word_address == marker_s() || word_address == marker_d());
    }
};

// The default part's region, BOOT_REGION_START up to PROGRAM_END, and the reset slot inside it,
// as the help text gives them.
constexpr std::uint32_t BOOT_REGION_START = DEFAULT_PART.boot_start();
constexpr std::uint32_t RESET_SLOT_START = DEFAULT_PART.reset_slot();
static_assert(RESET_SLOT_START >= BOOT_REGION_START &&
                  RESET_SLOT_START + RESET_WORDS <= PROGRAM_END,
              "the reset slot lies in the region");
static_assert(RESET_SLOT_START % GROUP_WORDS == 0 && RESET_WORDS == GROUP_WORDS,
              "the reset slot is an aligned group of its own");
static_assert(EEPROM_MARKER_D(0x100) == EEPROM_MARKER_S(0x100) + 1 && MARKER_EEPROM_BYTES == 2,
              "the marker is the EEPROM's last two bytes, S below D");

enum class placement_kind { stored, skipped, refused };

struct word_destination {
    placement_kind placement;
    std::uint32_t address;  // where a stored word goes; the word's own address otherwise
};

word_destination destination(const memory_map& map, std::uint32_t word_address);

}  // namespace target

#endif
