// Printing the marks of the phases' steps.
#include "console/marks.h"

#include <stdio.h>

#include "console/level.h"
#include "console/open_line.h"
#include "console/progress.h"

void show_search_line(void) {
    fflush(stdout);
}

void mark_search_call(void) {
    console_print(".");
}

void mark_block(uint16_t first_address, uint16_t last_address, uint16_t words) {
    if (debug_mode == 1) {
        console_print("Writing 0x%X - 0x%X (%d words)\n", first_address, last_address, words);
        fflush(stdout);
    }
    if (debug_mode == 0 && !progress_shown()) {
        console_print(".");
        fflush(stdout);
    }
}

void mark_block_written(uint16_t words) {
    if (progress_shown())
        progress_block_written(words);
    fflush(stdout);
}

void mark_read(uint16_t address, uint8_t count) {
    if (debug_mode == 1) {
        console_print("Reading 0x%X - 0x%X (%d words)\n", address, address + count - 1, count);
    } else if (debug_mode == 0 && !progress_shown()) {
        console_print(".");
    }
    fflush(stdout);
}

void mark_read_done(uint8_t words) {
    if (progress_shown())
        progress_words_read(words);
}
