// Cutting the word image into the blocks that the write phase sends, one frame each.
//
// A block is at most BLOCK_BYTES data bytes of words at consecutive addresses, in image order,
// with no alignment: it ends when it is full, at the image's end, or before a word whose address
// does not follow the one before. Its data holds each word high byte first; its checksum is the
// 8-bit sum of the data.
#ifndef HEXPUSH_PROTOCOL_BLOCK_H
#define HEXPUSH_PROTOCOL_BLOCK_H

#include <stdint.h>

#include "protocol/codes.h"

struct block {
    uint16_t start_address;
    uint16_t last_address;
    uint8_t byte_count;  // N: twice the number of words
    uint8_t checksum;
    uint8_t data[BLOCK_BYTES];
};

// Gathers the block that starts at row first of the image into b; returns the row after it.
uint16_t form_block(uint16_t first, block* b);
// The number of blocks the whole image goes out in.
uint16_t count_blocks(void);

#endif
