// The three phases of a download: finding the bootloader, writing the word image block by
// block, and starting the loaded program. Each returns only on success; the write and start
// phases end the run with status 1 on a wrong reply, after their message and nothing more sent.
//
// A block is at most BLOCK_BYTES data bytes of words at consecutive addresses, in image order,
// with no alignment; its frame is CMD_WRITE, address high, address low, byte count, the 8-bit sum
// of the data, then each word high byte first.
#ifndef HEXPUSH_PROTOCOL_PHASES_H
#define HEXPUSH_PROTOCOL_PHASES_H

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

void find_bootloader(void);
void write_image(void);
void activate_program(void);

#endif
