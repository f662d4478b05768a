// Cutting the word image into blocks of consecutive words.
#include "protocol/block.h"

#include "image/word_image.h"

uint16_t form_block(uint16_t first, block* b) {
    uint16_t row = first;
    uint8_t count = 0;
    uint8_t sum = 0;
    b->start_address = word_image[row].word_address;
    for (;;) {
        const word_record& word = word_image[row];
        b->data[count++] = word.high;
        b->data[count++] = word.low;
        sum = static_cast<uint8_t>(sum + word.high + word.low);
        b->last_address = word.word_address;
        row++;
        if (count >= BLOCK_BYTES || row >= word_count)
            break;
        if (word_image[row].word_address != static_cast<uint16_t>(b->last_address + 1))
            break;
    }
    b->byte_count = count;
    b->checksum = sum;
    return row;
}

uint16_t count_blocks(void) {
    static block b;
    uint16_t blocks = 0;
    for (uint16_t row = 0; row < word_count; blocks++)
        row = form_block(row, &b);
    return blocks;
}
