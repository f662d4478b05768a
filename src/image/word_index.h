// The image's addresses in address order, for a report of what a HEX file holds (--check): which
// of the chip's word addresses the image has a word for, in runs of consecutive addresses, and
// the word that a given address ends up with. The image itself stays in the file's order.
//
// index_image marks every address below INDEX_END that a row of word_image holds (the program
// memory, the ID and configuration words and the data EEPROM all lie there) in a bitmap of
// INDEX_END bits, and counts the rows at INDEX_END and above and the rows whose address an
// earlier row held too. The queries below answer for the image as it was at the last
// index_image.
#ifndef HEXPUSH_IMAGE_WORD_INDEX_H
#define HEXPUSH_IMAGE_WORD_INDEX_H

#include <stdint.h>

enum : uint16_t { INDEX_END = 0x2200 };

void index_image(void);

// How many distinct addresses from first up to (not including) end the image has words for;
// end at most INDEX_END.
unsigned words_between(uint16_t first, uint16_t end);

// The next run of consecutive addresses with words, at or above from and below end (at most
// INDEX_END): 1 with *run_first and *run_last set, 0 when there is none.
int next_run(uint16_t from, uint16_t end, uint16_t* run_first, uint16_t* run_last);

// Rows at INDEX_END or above (the chip has no memory there), and the lowest such address.
unsigned words_beyond_index(void);
uint16_t first_word_beyond_index(void);

// Rows whose address an earlier row already held: the later one is the one a chip would keep.
unsigned repeated_words(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_word_index_state(void);

#endif
