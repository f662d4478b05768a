// Finding the addresses that the image sends more than once.
#include "protocol/repeated_words.h"

#include <string.h>

#include "image/word_image.h"

// Word addresses are at most 0x7FFF: the HEX file's byte addresses are 16 bits.
enum { ADDRESS_SPAN = 0x8000 };

// One bit per address: while the rows are walked from the last one up, the address was met;
// after the walk, a superseded row holds it.
static uint8_t address_bits[ADDRESS_SPAN / 8];
// One bit per row: a later row sends its address again.
static uint8_t superseded_bits[MAX_WORDS / 8];

static bool bit(const uint8_t* bits, uint16_t n) {
    return (bits[n >> 3] >> (n & 7)) & 1;
}

static void set_bit(uint8_t* bits, uint16_t n) {
    bits[n >> 3] = static_cast<uint8_t>(bits[n >> 3] | (1 << (n & 7)));
}

static uint16_t span_address(uint16_t address) {
    return static_cast<uint16_t>(address % ADDRESS_SPAN);
}

void mark_repeated_words(void) {
    memset(address_bits, 0, sizeof address_bits);
    memset(superseded_bits, 0, sizeof superseded_bits);
    for (uint16_t row = word_count; row-- > 0;) {
        const uint16_t address = span_address(word_image[row].word_address);
        if (bit(address_bits, address))
            set_bit(superseded_bits, row);
        set_bit(address_bits, address);
    }
    // Every address that two rows send has a superseded row, and only those addresses do.
    memset(address_bits, 0, sizeof address_bits);
    for (uint16_t row = 0; row < word_count; row++) {
        if (bit(superseded_bits, row))
            set_bit(address_bits, span_address(word_image[row].word_address));
    }
}

int row_superseded(uint16_t row) {
    return bit(superseded_bits, row);
}

int address_repeated(uint16_t address) {
    return bit(address_bits, span_address(address));
}

void reset_repeated_words_state(void) {
    memset(address_bits, 0, sizeof address_bits);
    memset(superseded_bits, 0, sizeof superseded_bits);
}
