// What the simulated PIC16F877 holds: program flash, the four ID locations, the configuration word
// and the data EEPROM, each word with the number of times it was written. Words at any other
// address are kept aside as sent, so that the report can name them.
#ifndef HEXPUSH_SIMULATORS_TARGET_MEMORY_H
#define HEXPUSH_SIMULATORS_TARGET_MEMORY_H

#include <cstdint>
#include <map>

#include "firmware/memory_map.inc"

namespace target {

enum class Region { program, id, config, eeprom, aside };

constexpr std::uint32_t kProgramEnd = 0x2000;  // one past the last program word
// The ID locations, 14-bit words in the configuration space beside the configuration word. A
// real chip's bootloader cannot write them (its self-write reaches program memory only, as for
// the configuration word), but an assembler puts them into the HEX file and hexpush sends them
// like any word, so the simulated chip keeps what it is sent, as it keeps the configuration word.
// The addresses of the configuration space are the firmware's: firmware/memory_map.inc.
constexpr std::uint32_t kIdBegin = ID_BASE;
constexpr std::uint32_t kIdEnd = ID_BASE + ID_COUNT;  // one past the last ID location
constexpr std::uint32_t kConfigAddress = CONFIG_ADDRESS;
constexpr std::uint32_t kEepromBegin = EEPROM_BASE;
constexpr std::uint32_t kEepromEnd = 0x2200;

Region region_of(std::uint32_t word_address);

struct Cell {
    std::uint16_t value;  // 14 bits in flash and configuration space, the byte in EEPROM, as sent
                          // when aside
    unsigned writes;
};

class Memory {
  public:
    // word is as the frame carries it: bits 13..8 in its high byte.
    void write(std::uint32_t word_address, std::uint16_t word);

    // Every address written so far, in address order.
    const std::map<std::uint32_t, Cell>& cells() const { return cells_; }

  private:
    std::map<std::uint32_t, Cell> cells_;
};

}  // namespace target

#endif
