// The parts that the bootloader firmware serves, the PIC16F87x and 16F87xA, as the simulators,
// the tests and the benchmarks know them: hexpush-target's --firmware-map and hexpush-chip's
// --chip take the same names and the same figures. The rows are firmware/parts.def, the one table
// of them, which CMake reads too for the firmware files it builds; where the firmware's region,
// reset slot and marker lie on a part comes from firmware/memory_map.inc, as the firmware has it.
#ifndef HEXPUSH_SIMULATORS_COMMON_PARTS_H
#define HEXPUSH_SIMULATORS_COMMON_PARTS_H

#include <stdint.h>

#include <string_view>

#include "firmware/memory_map.inc"

// How a part's flash takes program words from its own code: f87x one word at a time, each
// erased and written on its own; f87xa (the A parts) in aligned groups of four through a write
// buffer, the load of a group's last word writing all four.
enum class pic_family { f87x, f87xa };

struct pic_part {
    const char* name;       // as gpasm's processor (less its "p") and the user spell it: "16f876"
    uint32_t flash_words;   // program memory 0x0000 up to flash_words - 1
    uint32_t eeprom_bytes;  // EEPROM_BASE up to EEPROM_BASE + eeprom_bytes - 1
    pic_family family;
    const char* image;  // the part in the name of the firmware file it runs: "16f877" for a 16F876

    // An A part: its flash takes program words in aligned groups of four, through a buffer.
    constexpr bool group_writes() const { return family == pic_family::f87xa; }
    // The firmware's region on this part, boot_start() up to flash_words - 1, and the reset slot
    // and the download marker in it.
    constexpr uint32_t boot_start() const { return BOOT_START(flash_words); }
    constexpr uint32_t reset_slot() const { return RESET_SLOT(flash_words); }
    constexpr uint32_t marker() const { return MARKER(flash_words); }
};

inline constexpr pic_part PIC_PARTS[] = {
#define HEXPUSH_PART(name, flash_words, eeprom_bytes, family, image) \
    {#name, flash_words, eeprom_bytes, pic_family::family, #image},
#include "firmware/parts.def"
#undef HEXPUSH_PART
};

// What the simulators take when no part is named: the table's first, the 16F877.
inline constexpr const pic_part& DEFAULT_PART = PIC_PARTS[0];

// The part called name; nullptr when the table has none of that name.
constexpr const pic_part* pic_part_named(std::string_view name) {
    for (const pic_part& part : PIC_PARTS) {
        if (name == part.name)
            return &part;
    }
    return nullptr;
}

// The part with flash_words words of program memory that comes first in the table; nullptr when
// no part has that many. The parts of one flash size have one EEPROM size too.
constexpr const pic_part* pic_part_with_flash(uint32_t flash_words) {
    for (const pic_part& part : PIC_PARTS) {
        if (part.flash_words == flash_words)
            return &part;
    }
    return nullptr;
}

#endif
