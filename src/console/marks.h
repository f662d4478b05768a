// The marks of a phase's steps, on the phase's line or as lines of their own, as the diagnostic
// level has them: a dot after each call of the search, at every level; for each block of the
// write phase a dot at level 0 (or a step of the progress bar, console/progress.h) and a line
// "Writing 0xFIRST - 0xLAST (N words)" at level 1; for each read request of --verify and --read a
// dot at level 0 (or, once answered, a step of the progress bar) and a line "Reading 0xFIRST -
// 0xLAST (N words)" at level 1. At level 2 the byte
// trace (console/trace.h) is the only mark of a block or a request.
#ifndef HEXPUSH_CONSOLE_MARKS_H
#define HEXPUSH_CONSOLE_MARKS_H

#include <stdint.h>

// Before each call of the search: what the search's line holds so far is written out, so that it
// stands on the console while the call is answered.
void show_search_line(void);
// After each call of the search has been answered or its wait has ended.
void mark_search_call(void);

// Before a block's frame goes out: its first and last word address and its words.
void mark_block(uint16_t first_address, uint16_t last_address, uint16_t words);
// After the bootloader has written a block of so many words; the console is written out.
void mark_block_written(uint16_t words);

// Before a read request of count words from address is made.
void mark_read(uint16_t address, uint8_t count);
// After a read request has given its words.
void mark_read_done(uint8_t words);

#endif
