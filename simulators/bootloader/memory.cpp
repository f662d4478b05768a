// The PIC16F877 memory map and what a write does in each part of it.
#include "simulators/bootloader/memory.h"

namespace target {

memory_region region_of(std::uint32_t word_address) {
    if (word_address < PROGRAM_END)
        return memory_region::program;
    if (word_address >= ID_BASE && word_address < ID_END)
        return memory_region::id;
    if (word_address == CONFIG_ADDRESS)
        return memory_region::config;
    if (word_address >= EEPROM_BASE && word_address < EEPROM_END)
        return memory_region::eeprom;
    return memory_region::aside;
}

std::uint16_t stored_value(std::uint32_t word_address, std::uint16_t word) {
    switch (region_of(word_address)) {
        case memory_region::program:
        case memory_region::id:
        case memory_region::config:
            return word & 0x3FFF;
        case memory_region::eeprom:
            return word & 0xFF;  // an EEPROM cell is a byte: the word's low byte
        case memory_region::aside:
            break;
    }
    return word;
}

std::uint16_t erased_value(std::uint32_t word_address) {
    return region_of(word_address) == memory_region::eeprom ? 0xFF : 0x3FFF;
}

void memory_contents::write(std::uint32_t word_address, std::uint16_t word) {
    memory_cell& cell = cells_[word_address];
    cell.value = stored_value(word_address, word);
    ++cell.writes;
}

std::uint16_t memory_contents::read(std::uint32_t word_address) const {
    const auto cell = cells_.find(word_address);
    return cell == cells_.end() ? erased_value(word_address) : cell->second.value;
}

}  // namespace target
