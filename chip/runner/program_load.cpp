// Loading a program beside the bootloader (see program_load.h).
#include "chip/runner/program_load.h"

#include <stdio.h>

#include "chip/runner/memory_map.h"

namespace chip {

namespace {

std::string word_text(uint32_t address) {
    char text[16];
    snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(address));
    return text;
}

}  // namespace

bool merge_program(const word_map& program, word_map& firmware, std::string& error) {
    for (const auto& [address, word] : program) {
        if (address < RESET_WORDS) {
            firmware[BOOT_START + RESET_SLOT_OFFSET + address] = word & 0x3FFF;
        } else if (address >= BOOT_START && address < FLASH_WORDS) {
            error = "word " + word_text(address) + " is in the bootloader's region " +
                    word_text(BOOT_START) + "-" + word_text(FLASH_WORDS - 1);
            return false;
        } else if (address < FLASH_WORDS) {
            firmware[address] = word & 0x3FFF;
        } else if ((address >= ID_WORDS && address < ID_WORDS + 4) || address == CONFIG_WORD) {
            continue;
        } else if (address >= EEPROM_WORDS && address < EEPROM_WORDS + EEPROM_BYTES) {
            firmware[address] = word & 0xFF;
        } else {
            error = "word " + word_text(address) + " is outside the chip's memory";
            return false;
        }
    }
    return true;
}

void erase_eeprom_gaps(word_map& image) {
    for (uint32_t address = EEPROM_WORDS; address < EEPROM_WORDS + EEPROM_BYTES; address++)
        image.try_emplace(address, 0xFF);
}

}  // namespace chip
