// Reading the whole chip, memory by memory, until the bootloader says where each one ends.
#include "protocol/chip_reading.h"

#include "console/marks.h"
#include "console/phase_lines.h"
#include "protocol/read_request.h"

// Reads first up to end (or up to the bootloader's refusal); returns the words read, or -1 after
// the message of a failed read. eeprom: the words are EEPROM bytes.
static long read_memory(uint16_t first, uint16_t end, bool eeprom, word_sink sink, uint16_t* kept) {
    static uint8_t data[2 * READ_MAX_WORDS];
    long words = 0;
    for (uint16_t address = first; address < end; address += READ_MAX_WORDS) {
        // Only a memory whose end the identity gave can end inside a request.
        uint8_t count = READ_MAX_WORDS;
        if (end - address < READ_MAX_WORDS)
            count = static_cast<uint8_t>(end - address);
        mark_read(address, count);
        read_outcome outcome = read_words(address, count, data);
        if (outcome == READ_REFUSED && read_refusal == REFUSE_READ_ADDRESS)
            break;  // past the memory that a download can write
        if (outcome != READ_TAKEN) {
            report_read_failure(outcome, address);
            return -1;
        }
        mark_read_done(count);
        for (uint8_t i = 0; i < count; i++) {
            const uint8_t high = data[2 * i], low = data[2 * i + 1];
            const bool erased = eeprom ? low == 0xFF : high == 0x3F && low == 0xFF;
            if (!erased) {
                sink(static_cast<uint16_t>(address + i), eeprom ? 0 : high, low);
                ++*kept;
            }
        }
        words += count;
    }
    return words;
}

int read_chip(word_sink sink, chip_contents* contents, const bootloader_identity* identity) {
    *contents = chip_contents{0, 0, 0, 0};
    uint16_t program_end = PROGRAM_WORDS_END;
    uint16_t eeprom_end = EEPROM_END;
    if (identity != nullptr) {
        program_end = identity->region_first;
        eeprom_end = static_cast<uint16_t>(EEPROM_FIRST + identity->eeprom_bytes);
    }
    // Without the identity, where each memory ends is known only at the bootloader's refusal:
    // the bar then counts against the most that a chip holds.
    reading_begins(static_cast<uint16_t>(program_end + (eeprom_end - EEPROM_FIRST)));
    // The first request tells a bootloader with the read command from one without: the identity
    // has said which this one is.
    if (identity == nullptr || (identity->commands & IDENTITY_HAS_READ) == 0)
        open_reading();
    long program = read_memory(0x0000, program_end, false, sink, &contents->program_kept);
    if (program < 0)
        return 0;
    long eeprom = read_memory(EEPROM_FIRST, eeprom_end, true, sink, &contents->eeprom_kept);
    if (eeprom < 0)
        return 0;
    contents->program_words = static_cast<uint16_t>(program);
    contents->eeprom_bytes = static_cast<uint16_t>(eeprom);
    reading_ends();
    return 1;
}
