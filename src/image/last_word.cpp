// Looking up an address in the image.
#include "image/last_word.h"

#include "image/word_image.h"

int last_word_at(uint16_t word_address, uint16_t* word) {
    for (unsigned k = word_count; k > 0; k--) {
        const word_record& row = word_image[k - 1];
        if (row.word_address == word_address) {
            *word = static_cast<uint16_t>((row.high << 8) | row.low);
            return 1;
        }
    }
    return 0;
}
