// The program image's storage.
#include "image/word_image.h"

#include <string.h>

word_record word_image[MAX_WORDS];
uint16_t word_count;

void reset_word_image_state(void) {
    memset(word_image, 0, sizeof word_image);
    word_count = 0;
}
