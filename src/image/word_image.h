// The program image: one row per 14-bit program word, in the order in which the HEX file holds
// them, never sorted or merged. The HEX reader (image/hex_reader.h) fills it; the protocol cuts
// it into blocks and reads it back against the chip. word_count rows are in use, never more than
// MAX_WORDS.
#ifndef HEXPUSH_IMAGE_WORD_IMAGE_H
#define HEXPUSH_IMAGE_WORD_IMAGE_H

#include <stdint.h>

enum { MAX_WORDS = 8192 };

struct word_record {
    uint16_t word_address;
    uint8_t high;  // bits 13..8 of the program word, 0x00 to 0x3F
    uint8_t low;
};

extern word_record word_image[MAX_WORDS];
extern uint16_t word_count;

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_word_image_state(void);

#endif
