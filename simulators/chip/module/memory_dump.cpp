// Reading the chip's memory out of gpsim and writing it as HEX (see memory_dump.h).
#include "simulators/chip/module/memory_dump.h"

#include <gpsim/eeprom.h>
#include <gpsim/pic-processor.h>

#include <algorithm>

#include "firmware/memory_map.inc"
#include "simulators/common/parts.h"

namespace chip {

namespace {

constexpr unsigned BLANK_WORD = 0x3FFF;
constexpr unsigned BLANK_BYTE = 0xFF;

}  // namespace

word_map chip_memory(pic_processor& cpu) {
    word_map words;
    for (unsigned address = 0; address < cpu.program_memory_size(); address++) {
        const unsigned word = cpu.pma->get_opcode(address);
        if (word < BLANK_WORD)
            words[address] = static_cast<uint16_t>(word);
    }
    const unsigned config = cpu.get_config_word(CONFIG_ADDRESS);
    if (config <= BLANK_WORD)
        words[CONFIG_ADDRESS] = static_cast<uint16_t>(config);
    if (EEPROM* eeprom = cpu.get_eeprom()) {
        Register** rom = eeprom->get_rom();
        // gpsim gives the 16F873A and 874A 256 bytes of data EEPROM; the parts have 128, as the
        // other 4K-word parts do: the table's part of this flash size says how many.
        const pic_part* part = pic_part_with_flash(cpu.program_memory_size());
        const unsigned bytes = part != nullptr ? part->eeprom_bytes : eeprom->get_rom_size();
        const unsigned size = std::min<unsigned>(eeprom->get_rom_size(), bytes);
        for (unsigned address = 0; address < size; address++) {
            const unsigned byte = rom[address]->get_value() & 0xFF;
            if (byte != BLANK_BYTE)
                words[EEPROM_BASE + address] = static_cast<uint16_t>(byte);
        }
    }
    return words;
}

bool write_memory_dump(const std::string& path, pic_processor& cpu) {
    return write_hex_file(path, chip_memory(cpu));
}

}  // namespace chip
