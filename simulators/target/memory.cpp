// The PIC16F877 memory map and what a write does in each part of it.
#include "simulators/target/memory.h"

namespace target {

Region region_of(std::uint32_t word_address) {
    if (word_address < kProgramEnd)
        return Region::program;
    if (word_address >= kIdBegin && word_address < kIdEnd)
        return Region::id;
    if (word_address == kConfigAddress)
        return Region::config;
    if (word_address >= kEepromBegin && word_address < kEepromEnd)
        return Region::eeprom;
    return Region::aside;
}

void Memory::write(std::uint32_t word_address, std::uint16_t word) {
    std::uint16_t stored = word;
    switch (region_of(word_address)) {
        case Region::program:
        case Region::id:
        case Region::config:
            stored = word & 0x3FFF;
            break;
        case Region::eeprom:
            stored = word & 0xFF;  // an EEPROM cell is a byte: the word's low byte
            break;
        case Region::aside:
            break;
    }
    Cell& cell = cells_[word_address];
    cell.value = stored;
    ++cell.writes;
}

}  // namespace target
