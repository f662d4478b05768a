// Checking the image against the part's memory before anything is sent.
#include "protocol/image_fit.h"

#include "console/skip_lines.h"
#include "image/word_image.h"
#include "protocol/codes.h"
#include "serial/ending.h"

enum : uint16_t { ID_WORDS_LAST = 0x2003 };

image_misfit address_misfit(uint16_t address, const bootloader_identity* identity) {
    if (address < PROGRAM_WORDS_END) {
        if (address >= identity->program_words)
            return {PAST_PROGRAM, address, static_cast<uint16_t>(identity->program_words - 1)};
        if (address >= identity->region_first)
            return {IN_REGION, address, identity->region_first};
        return {FITS, address, 0};
    }
    if (address <= ID_WORDS_LAST || address == CONFIG_WORD)
        return {FITS, address, 0};
    if (address < EEPROM_FIRST)
        return {NO_MEMORY, address, 0};
    const uint16_t eeprom_end = static_cast<uint16_t>(EEPROM_FIRST + identity->eeprom_bytes);
    const uint16_t marker_first = static_cast<uint16_t>(eeprom_end - identity->marker_bytes);
    if (address >= eeprom_end)
        return {PAST_EEPROM, address, static_cast<uint16_t>(eeprom_end - 1)};
    if (address >= marker_first)
        return {IN_MARKER, address, marker_first};
    return {FITS, address, 0};
}

image_misfit first_misfit(const bootloader_identity* identity) {
    for (uint16_t row = 0; row < word_count; row++) {
        const image_misfit m = address_misfit(word_image[row].word_address, identity);
        if (m.kind != FITS)
            return m;
    }
    return {FITS, 0, 0};
}

void refuse_misfit(const bootloader_identity* identity) {
    const image_misfit m = first_misfit(identity);
    if (m.kind == FITS)
        return;
    switch (m.kind) {
        case IN_REGION:
            misfit_in_region(m.address, m.limit);
            break;
        case PAST_PROGRAM:
            misfit_past_program(m.address, m.limit);
            break;
        case NO_MEMORY:
            misfit_no_memory(m.address);
            break;
        case IN_MARKER:
            misfit_in_marker(m.address, m.limit);
            break;
        case PAST_EEPROM:
            misfit_past_eeprom(m.address, m.limit);
            break;
        case FITS:
            break;
    }
    end_program(1);
}
