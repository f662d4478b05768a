// Cutting the image into runs and what the chip holds of each.
#include "protocol/image_runs.h"

#include "image/word_image.h"
#include "protocol/repeated_words.h"

uint16_t form_run(uint16_t first, image_run* run) {
    uint16_t row = first;
    run->first_row = first;
    run->first_address = word_image[first].word_address;
    for (;;) {
        row++;
        if (row >= word_count || row - first >= RUN_WORDS)
            break;
        if (word_image[row].word_address !=
            static_cast<uint16_t>(word_image[row - 1].word_address + 1))
            break;
    }
    run->end_row = row;
    run->words = static_cast<uint16_t>(row - first);
    return row;
}

uint16_t chip_word(uint16_t row) {
    const word_record& word = word_image[row];
    if (word.word_address >= EEPROM_FIRST)
        return word.low;
    return static_cast<uint16_t>((word.high & 0x3F) << 8 | word.low);
}

const uint16_t* run_words(const image_run* run) {
    static uint16_t words[RUN_WORDS];
    for (uint16_t row = run->first_row; row < run->end_row; row++)
        words[row - run->first_row] = chip_word(row);
    return words;
}

// Where a checksum reaches: program memory below the region, or the EEPROM below the marker.
static bool summed(uint16_t address, const bootloader_identity* identity) {
    if (address < identity->region_first)
        return true;
    const uint16_t eeprom_end =
        static_cast<uint16_t>(EEPROM_FIRST + identity->eeprom_bytes - identity->marker_bytes);
    return address >= EEPROM_FIRST && address < eeprom_end;
}

int run_comparable(const image_run* run, const bootloader_identity* identity) {
    const uint16_t last = static_cast<uint16_t>(run->first_address + run->words - 1);
    if (last < run->first_address)
        return 0;  // the range wraps past FFFF
    if (!summed(run->first_address, identity) || !summed(last, identity))
        return 0;
    if ((run->first_address < EEPROM_FIRST) != (last < EEPROM_FIRST))
        return 0;  // one checksum never spans both memories
    for (uint16_t row = run->first_row; row < run->end_row; row++) {
        if (address_repeated(word_image[row].word_address))
            return 0;
    }
    return 1;
}
