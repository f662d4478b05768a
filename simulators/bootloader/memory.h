// What the simulated PIC16F877 holds: program flash, the four ID locations, the configuration word
// and the data EEPROM, each word with the number of times it was written. Words at any other
// address are kept aside as sent, so that the report can name them. These are the whole chip's
// ranges; a firmware's map for a smaller part (firmware_map.h) refuses what that part lacks
// before it comes here.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_MEMORY_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_MEMORY_H

#include <cstdint>
#include <map>

#include "firmware/memory_map.inc"
#include "simulators/common/parts.h"

namespace target {

enum class memory_region { program, id, config, eeprom, aside };

// The whole chip is the 16F877, the parts table's first (DEFAULT_PART).
constexpr std::uint32_t PROGRAM_END = DEFAULT_PART.flash_words;  // one past the last program word
// The ID locations, 14-bit words in the configuration space beside the configuration word. A
// real chip's bootloader cannot write them (its self-write reaches program memory only, as for
// the configuration word), but an assembler puts them into the HEX file and hexpush sends them
// like any word, so the simulated chip keeps what it is sent, as it keeps the configuration word.
// The addresses of the configuration space are the firmware's (firmware/memory_map.inc: ID_BASE,
// ID_COUNT, CONFIG_ADDRESS, EEPROM_BASE); the data EEPROM's 256 bytes end here.
constexpr std::uint32_t ID_END = ID_BASE + ID_COUNT;  // one past the last ID location
constexpr std::uint32_t EEPROM_END = EEPROM_BASE + DEFAULT_PART.eeprom_bytes;

memory_region region_of(std::uint32_t word_address);

// What a cell keeps of a word written at word_address (see memory_cell's value).
std::uint16_t stored_value(std::uint32_t word_address, std::uint16_t word);
// What a cell that was never written holds: erased flash reads 3FFF, erased EEPROM FF.
std::uint16_t erased_value(std::uint32_t word_address);

struct memory_cell {
    std::uint16_t value;  // 14 bits in flash and configuration space, the byte in EEPROM, as sent
                          // when aside
    unsigned writes;
};

class memory_contents {
  public:
    // word is as the frame carries it: bits 13..8 in its high byte.
    void write(std::uint32_t word_address, std::uint16_t word);
    // What the chip holds at word_address: the last value written there, or erased_value.
    std::uint16_t read(std::uint32_t word_address) const;

    // Every address written so far, in address order.
    const std::map<std::uint32_t, memory_cell>& cells() const { return cells_; }

  private:
    std::map<std::uint32_t, memory_cell> cells_;
};

}  // namespace target

#endif
