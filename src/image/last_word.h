// The word that the image gives an address, found by its address: the last row at it, the one a
// chip would keep, since the rows are sent in the file's order.
#ifndef HEXPUSH_IMAGE_LAST_WORD_H
#define HEXPUSH_IMAGE_LAST_WORD_H

#include <stdint.h>

// 1 with *word set to the last row's word at word_address, 0 when no row has that address.
int last_word_at(uint16_t word_address, uint16_t* word);

#endif
