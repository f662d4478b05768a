// The program image's storage.
#include "image/word_image.h"

word_record word_image[MAX_WORDS];
uint16_t word_count;
