// The PIC16F87x's and PIC16F87xA's memory as the bootloader divides it, for the 8K-word parts
// (16F876/877, 16F876A/877A) and the 4K-word parts (16F873/874, 16F873A/874A), and the chips that
// hexpush-chip can simulate, with their self-write figures. The bootloader's own figures, where
// its region, reset slot and marker lie on a part, and the addresses of the configuration space
// come from firmware/memory_map.inc, which the firmware is assembled with and which says which
// of them are counts, offsets and word addresses.
#ifndef HEXPUSH_SIMULATORS_CHIP_RUNNER_MEMORY_MAP_H
#define HEXPUSH_SIMULATORS_CHIP_RUNNER_MEMORY_MAP_H

#include <stdint.h>

#include <string>

#include "firmware/memory_map.inc"

namespace chip {

// The sizes that differ between the parts; the bootloader sits at the top of the flash.
struct memory_map {
    uint32_t flash_words;
    uint32_t eeprom_bytes;
    constexpr uint32_t boot_start() const { return BOOT_START(flash_words); }
    constexpr uint32_t reset_slot() const { return RESET_SLOT(flash_words); }
    constexpr uint32_t marker() const { return MARKER(flash_words); }
};

constexpr memory_map MAP_8K = {0x2000, 0x100};
constexpr memory_map MAP_4K = {0x1000, 0x80};

// How long a self-write takes on silicon, in seconds, by the datasheet's figures for a family:
// a program-memory erase/write (TPEW, the CPU halted through it; on the A parts one per group of
// four) and a data EEPROM erase/write (TDEW, the CPU running on).
struct write_times {
    double program;
    double eeprom;
};

struct family_write_times {
    write_times typical;
    write_times max;
};

// PIC16F87x (DS30292) and PIC16F87xA (DS39582), DC characteristics: TPEW (D133) and TDEW
// (D122), 4 ms typical and 8 ms at most in both families.
constexpr family_write_times F87X_WRITE_TIMES = {{4e-3, 4e-3}, {8e-3, 8e-3}};
constexpr family_write_times F87XA_WRITE_TIMES = {{4e-3, 4e-3}, {8e-3, 8e-3}};

// A chip that hexpush-chip simulates. The 28-pin parts have the memory of their 40-pin
// partners and run their firmware. The A parts write program memory through a buffer of four
// words (write_buffer).
struct chip_model {
    const char* name;      // as --chip takes it; gpsim's processor is "p" + name
    const char* firmware;  // the chip in the firmware file's name
    memory_map map;
    bool write_buffer;
    family_write_times write_time;
};

inline constexpr chip_model CHIP_MODELS[] = {
    {"16f877", "16f877", MAP_8K, false, F87X_WRITE_TIMES},
    {"16f876", "16f877", MAP_8K, false, F87X_WRITE_TIMES},
    {"16f874", "16f874", MAP_4K, false, F87X_WRITE_TIMES},
    {"16f873", "16f874", MAP_4K, false, F87X_WRITE_TIMES},
    {"16f877a", "16f877a", MAP_8K, true, F87XA_WRITE_TIMES},
    {"16f876a", "16f877a", MAP_8K, true, F87XA_WRITE_TIMES},
    {"16f874a", "16f874a", MAP_4K, true, F87XA_WRITE_TIMES},
    {"16f873a", "16f874a", MAP_4K, true, F87XA_WRITE_TIMES},
};
inline constexpr const chip_model& DEFAULT_CHIP = CHIP_MODELS[0];

// The model called name; nullptr when there is none.
inline const chip_model* chip_model_named(const std::string& name) {
    for (const chip_model& model : CHIP_MODELS) {
        if (name == model.name)
            return &model;
    }
    return nullptr;
}

}  // namespace chip

#endif
