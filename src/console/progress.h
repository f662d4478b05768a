// The write phase's progress bar, in place of its row of dots at diagnostic level 0: the words
// written (acknowledged by the bootloader) of the image's words, the percentage, the rate and
// the time left, all measured by the timer tick count. On a terminal one line is redrawn in place
// after each block; to a file or a pipe one plain line is printed each time the percentage
// reaches a further tenth. The phase ends with one line: the words, the blocks and the time
// taken, and " - OK". At levels 1 and 2 the block lines and the byte trace show the progress
// themselves, and the bar is not shown.
#ifndef HEXPUSH_CONSOLE_PROGRESS_H
#define HEXPUSH_CONSOLE_PROGRESS_H

#include <stdint.h>

enum progress_style : uint8_t { PROGRESS_OFF, PROGRESS_REDRAWN, PROGRESS_LINES };

void set_progress_style(progress_style style);
// Nonzero when the write phase shows the bar: a style chosen and diagnostic level 0.
int progress_shown(void);

void progress_begin(uint16_t total_words);
void progress_block_written(uint16_t words);
void progress_end(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_progress_state(void);

#endif
