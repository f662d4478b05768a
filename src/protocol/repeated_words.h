// The addresses that the image sends more than once. Of the rows that share an address, the
// chip keeps the last one's word: the verify compares that row alone, and --skip-unchanged never
// leaves out a run that holds such an address, since what the chip holds at its end depends on
// the order in which the frames go.
//
// mark_repeated_words walks the image once, and the two questions below answer from what it
// found until the image changes.
#ifndef HEXPUSH_PROTOCOL_REPEATED_WORDS_H
#define HEXPUSH_PROTOCOL_REPEATED_WORDS_H

#include <stdint.h>

void mark_repeated_words(void);

// A later row of the image sends the address of row again.
int row_superseded(uint16_t row);
// More than one row of the image sends address.
int address_repeated(uint16_t address);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_repeated_words_state(void);

#endif
