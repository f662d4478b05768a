// Loading a program beside the bootloader (see program_load.h).
#include "simulators/chip/runner/program_load.h"

#include <stdio.h>

#include "firmware/memory_map.inc"

namespace chip {

namespace {

std::string word_text(uint32_t address) {
    char text[16];
    snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(address));
    return text;
}

}  // namespace

bool merge_program(const word_map& program, const pic_part& part, word_map& firmware,
                   std::string& error) {
    const uint32_t boot_start = part.boot_start(), flash_words = part.flash_words;
    const uint32_t marker_s = EEPROM_BASE + EEPROM_MARKER_S(part.eeprom_bytes);
    const uint32_t marker_d = EEPROM_BASE + EEPROM_MARKER_D(part.eeprom_bytes);
    for (const auto& [address, word] : program) {
        if (address < RESET_WORDS) {
            firmware[part.reset_slot() + address] = word & 0x3FFF;
        } else if (address >= boot_start && address < flash_words) {
            error = "word " + word_text(address) + " is in the bootloader's region " +
                    word_text(boot_start) + "-" + word_text(flash_words - 1);
            return false;
        } else if (address < flash_words) {
            firmware[address] = word & 0x3FFF;
        } else if ((address >= ID_BASE && address < ID_BASE + ID_COUNT) ||
                   address == CONFIG_ADDRESS) {
            continue;
        } else if (address == marker_s || address == marker_d) {
            error = "word " + word_text(address) + " is the download marker's";
            return false;
        } else if (address >= EEPROM_BASE && address < EEPROM_BASE + part.eeprom_bytes) {
            firmware[address] = word & 0xFF;
        } else {
            error = "word " + word_text(address) + " is outside the chip's memory";
            return false;
        }
    }
    // The marker as the first download into an erased chip leaves it: S erased, D = S ^ key.
    firmware[marker_s] = 0xFF;
    firmware[marker_d] = 0xFF ^ MARKER_KEY;
    return true;
}

void erase_eeprom_gaps(const pic_part& part, word_map& image) {
    for (uint32_t address = EEPROM_BASE; address < EEPROM_BASE + part.eeprom_bytes; address++)
        image.try_emplace(address, 0xFF);
}

std::string gpsim_image_text(const word_map& image) {
    hex_layout inhx32;
    inhx32.upper_address_first = true;
    return hex_text_of(image, inhx32);
}

}  // namespace chip
