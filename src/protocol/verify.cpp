// Reading the image back and comparing it with what was written.
#include "protocol/verify.h"

#include <string.h>

#include "console/marks.h"
#include "console/phase_lines.h"
#include "image/word_image.h"
#include "protocol/read_request.h"
#include "protocol/repeated_words.h"
#include "serial/ending.h"

static bool row_verified(uint16_t row) {
    const uint16_t address = word_image[row].word_address;
    if (address >= ID_WORDS_FIRST && address <= CONFIG_WORD)
        return false;
    return !row_superseded(row);
}

// The word the chip holds once row is written: 14 bits of program memory, or an EEPROM byte.
static uint16_t expected_word(uint16_t row) {
    const word_record& word = word_image[row];
    if (word.word_address >= EEPROM_FIRST)
        return word.low;
    return static_cast<uint16_t>((word.high & 0x3F) << 8 | word.low);
}

static uint16_t words_verified, words_differing;
static uint16_t first_difference, first_expected, first_held;

void reset_verify_state(void) {
    words_verified = 0;
    words_differing = 0;
    first_difference = 0;
    first_expected = 0;
    first_held = 0;
}

// Reads rows first up to (not including) end, at consecutive addresses, and compares them.
static void verify_rows(uint16_t first, uint16_t end) {
    static uint8_t data[2 * READ_MAX_WORDS];
    const uint16_t address = word_image[first].word_address;
    const uint8_t count = static_cast<uint8_t>(end - first);
    mark_read(address, count);
    read_outcome outcome = read_words(address, count, data);
    if (outcome != READ_TAKEN) {
        report_read_failure(outcome, address);
        end_program(1);
    }
    mark_read_done(count);
    for (uint8_t i = 0; i < count; i++) {
        const uint16_t held = static_cast<uint16_t>(data[2 * i] << 8 | data[2 * i + 1]);
        const uint16_t expected = expected_word(static_cast<uint16_t>(first + i));
        words_verified++;
        if (held == expected)
            continue;
        if (words_differing++ == 0) {
            first_difference = static_cast<uint16_t>(address + i);
            first_expected = expected;
            first_held = held;
        }
    }
}

void verify_count_begins(void) {
    words_verified = 0;
    words_differing = 0;
    mark_repeated_words();
}

void verify_rows_by_reads(uint16_t first_row, uint16_t end_row) {
    // Each read is a run of rows to verify at consecutive addresses, in image order, as long as
    // one request takes.
    uint16_t row = first_row;
    while (row < end_row) {
        if (!row_verified(row)) {
            row++;
            continue;
        }
        uint16_t end = static_cast<uint16_t>(row + 1);
        while (end < end_row && end - row < READ_MAX_WORDS && row_verified(end) &&
               word_image[end].word_address ==
                   static_cast<uint16_t>(word_image[end - 1].word_address + 1)) {
            end++;
        }
        verify_rows(row, end);
        row = end;
    }
}

uint16_t count_rows_verified(uint16_t first_row, uint16_t end_row) {
    uint16_t n = 0;
    for (uint16_t row = first_row; row < end_row; row++)
        n = static_cast<uint16_t>(n + (row_verified(row) ? 1 : 0));
    return n;
}

void note_rows_verified(uint16_t first_row, uint16_t end_row) {
    words_verified =
        static_cast<uint16_t>(words_verified + count_rows_verified(first_row, end_row));
}

void verify_verdict(void) {
    if (words_differing != 0) {
        verify_differs(words_differing, words_verified, first_difference, first_expected,
                       first_held);
        end_program(1);
    }
    verify_ok(words_verified);
}

void verify_image(void) {
    verify_count_begins();
    verify_begins(count_rows_verified(0, word_count));
    open_reading();
    verify_rows_by_reads(0, word_count);
    verify_verdict();
}
