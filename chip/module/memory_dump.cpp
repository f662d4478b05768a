// Reading the chip's memory out of gpsim and writing it as HEX (see memory_dump.h).
#include "chip/module/memory_dump.h"

#include <gpsim/eeprom.h>
#include <gpsim/pic-processor.h>
#include <stdio.h>

namespace chip {

namespace {

constexpr unsigned BLANK_WORD = 0x3FFF;
constexpr unsigned BLANK_BYTE = 0xFF;
constexpr uint32_t CONFIG_WORD = 0x2007;
constexpr uint32_t EEPROM_WORDS = 0x2100;
constexpr size_t RECORD_BYTES = 16;

std::string record(uint16_t offset, uint8_t type, const uint8_t* data, size_t count) {
    char text[16];
    unsigned sum = static_cast<unsigned>(count) + (offset >> 8) + (offset & 0xFF) + type;
    snprintf(text, sizeof text, ":%02X%04X%02X", static_cast<unsigned>(count), offset, type);
    std::string line = text;
    for (size_t i = 0; i < count; i++) {
        snprintf(text, sizeof text, "%02X", data[i]);
        line += text;
        sum += data[i];
    }
    snprintf(text, sizeof text, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + text;
}

}  // namespace

word_map chip_memory(pic_processor& cpu) {
    word_map words;
    for (unsigned address = 0; address < cpu.program_memory_size(); address++) {
        const unsigned word = cpu.pma->get_opcode(address);
        if (word < BLANK_WORD)
            words[address] = static_cast<uint16_t>(word);
    }
    const unsigned config = cpu.get_config_word(CONFIG_WORD);
    if (config <= BLANK_WORD)
        words[CONFIG_WORD] = static_cast<uint16_t>(config);
    if (EEPROM* eeprom = cpu.get_eeprom()) {
        Register** rom = eeprom->get_rom();
        for (unsigned address = 0; address < eeprom->get_rom_size(); address++) {
            const unsigned byte = rom[address]->get_value() & 0xFF;
            if (byte != BLANK_BYTE)
                words[EEPROM_WORDS + address] = static_cast<uint16_t>(byte);
        }
    }
    return words;
}

std::string hex_text(const word_map& words) {
    std::string text;
    uint8_t data[RECORD_BYTES];
    size_t count = 0;
    uint32_t start = 0;
    auto flush = [&]() {
        if (count > 0)
            text += record(static_cast<uint16_t>(start * 2), 0, data, count);
        count = 0;
    };
    for (const auto& [address, word] : words) {
        if (count > 0 && (address != start + count / 2 || count == RECORD_BYTES))
            flush();
        if (count == 0)
            start = address;
        data[count++] = static_cast<uint8_t>(word & 0xFF);
        data[count++] = static_cast<uint8_t>(word >> 8);
    }
    flush();
    return text + record(0, 1, nullptr, 0);
}

bool write_file(const std::string& path, const std::string& text) {
    FILE* file = fopen(path.c_str(), "we");
    if (file == nullptr)
        return false;
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}

}  // namespace chip
