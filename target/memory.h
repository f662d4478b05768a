// What the simulated PIC16F877 holds: program flash, the configuration word and the data EEPROM,
// each word with the number of times it was written. Words at addresses the chip does not have
// are kept aside so that the report can name them.
#ifndef HEXPUSH_TARGET_MEMORY_H
#define HEXPUSH_TARGET_MEMORY_H

#include <cstdint>
#include <map>

namespace target {

enum class Region { program, config, eeprom, aside };

constexpr std::uint32_t kProgramEnd = 0x2000;  // one past the last program word
constexpr std::uint32_t kConfigAddress = 0x2007;
constexpr std::uint32_t kEepromBegin = 0x2100;
constexpr std::uint32_t kEepromEnd = 0x2200;

Region region_of(std::uint32_t word_address);

struct Cell {
    std::uint16_t value;  // 14 bits in flash, the byte in EEPROM, as sent when aside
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
