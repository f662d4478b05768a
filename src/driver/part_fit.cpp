// The parts table as --check needs it, and the rule by which a program fits a part.
#include "driver/part_fit.h"

#include "firmware/memory_map.inc"
#include "image/word_index.h"

const part_row PART_ROWS[] = {
#define HEXPUSH_PART(name, flash_words, eeprom_bytes, family, image) \
    {#name, flash_words, eeprom_bytes},
#include "firmware/parts.def"
#undef HEXPUSH_PART
};

const int PART_COUNT = sizeof PART_ROWS / sizeof PART_ROWS[0];

uint16_t bootloader_start(const part_row& part) {
    return static_cast<uint16_t>(BOOT_START(part.flash_words));
}

uint16_t marker_start(const part_row& part) {
    return static_cast<uint16_t>(EEPROM_MARKER_S(part.eeprom_bytes));
}

enum : uint16_t {
    ID_END = ID_BASE + ID_COUNT,
    PROGRAM_SPACE_END = ID_BASE,   // the largest part's program memory ends where the IDs begin
    EEPROM_SPACE_END = INDEX_END,  // and the largest data EEPROM at the end of the index
};

int fit_on_part(const part_row& part, part_misfit* misfit) {
    uint16_t boot = bootloader_start(part);
    uint16_t marker = static_cast<uint16_t>(EEPROM_BASE + marker_start(part));
    uint16_t eeprom_end = static_cast<uint16_t>(EEPROM_BASE + part.eeprom_bytes);
    misfit->in_bootloader = words_between(boot, part.flash_words);
    misfit->past_flash = words_between(part.flash_words, PROGRAM_SPACE_END);
    misfit->in_marker = words_between(marker, eeprom_end);
    misfit->past_eeprom = words_between(eeprom_end, EEPROM_SPACE_END);
    misfit->without_memory = words_between(ID_END, CONFIG_ADDRESS) +
                             words_between(CONFIG_ADDRESS + 1, EEPROM_BASE) + words_beyond_index();
    return misfit->in_bootloader + misfit->past_flash + misfit->in_marker + misfit->past_eeprom +
               misfit->without_memory ==
           0;
}
