// The PIC16F877 memory map and what a write does in each part of it.
#include "simulators/target/memory.h"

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

void memory_contents::write(std::uint32_t word_address, std::uint16_t word) {
    std::uint16_t stored = word;
    switch (region_of(word_address)) {
        case memory_region::program:
        case memory_region::id:
        case memory_region::config:
            stored = word & 0x3FFF;
            break;
        case memory_region::eeprom:
            stored = word & 0xFF;  // an EEPROM cell is a byte: the word's low byte
            break;
        case memory_region::aside:
            break;
    }
    memory_cell& cell = cells_[word_address];
    cell.value = stored;
    ++cell.writes;
}

}  // namespace target
