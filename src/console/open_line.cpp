// Keeping whether the console's line is open.
#include "console/open_line.h"

#include <stdio.h>

static int line_open;

void reset_open_line_state(void) {
    line_open = 0;
}

void line_left_open(void) {
    line_open = 1;
}

void line_ended(void) {
    line_open = 0;
}

void end_open_line(void) {
    if (line_open)
        printf("\n");
    line_open = 0;
}
