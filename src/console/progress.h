// The progress bar of the write phase and of the read-back phases (--verify, --read), in place of
// their rows of dots at diagnostic level 0: the words done (written and acknowledged by the
// bootloader, or read back) of the phase's words, the percentage, the rate and the time left, all
// measured by the timer tick count. On a terminal one line is redrawn in place after each block
// or read; to a file or a pipe one plain line is printed each time the percentage reaches a
// further tenth. Each line starts with the phase's name, "Writing:", "Verifying:" or "Reading:".
// The write phase ends with one line: the words, the blocks and the time taken, and " - OK"; a
// read-back phase with the same figures for its reads, and its verdict after them on the same
// line (" - OK, N words verified", a difference, " - OK"). At levels 1 and 2 the block and read
// lines and the byte trace show the progress themselves, and the bar is not shown.
#ifndef HEXPUSH_CONSOLE_PROGRESS_H
#define HEXPUSH_CONSOLE_PROGRESS_H

#include <stdint.h>

enum progress_style : uint8_t { PROGRESS_OFF, PROGRESS_REDRAWN, PROGRESS_LINES };

void set_progress_style(progress_style style);
// Nonzero when the write phase shows the bar: a style chosen and diagnostic level 0.
int progress_shown(void);

// The write phase's.
void progress_begin(uint16_t total_words);
void progress_block_written(uint16_t words);
void progress_end(void);

enum progress_reading : uint8_t { PROGRESS_VERIFYING, PROGRESS_READING };
// A read-back phase's: of total_words, the most it reads (for --read, all that the largest chip
// holds, since where the memories end is known only when the bootloader refuses a read).
void progress_reads_begin(progress_reading phase, uint16_t total_words);
void progress_words_read(uint16_t words);
// "Verifying: N words in R reads, T.T s", or "Reading: ...", with the line left open for the
// verdict.
void progress_reads_end(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_progress_state(void);

#endif
