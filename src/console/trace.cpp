// Printing the byte trace.
#include "console/trace.h"

#include <stdio.h>

#include "console/open_line.h"

void trace_byte(byte_event event, uint8_t b) {
    switch (event) {
        case BYTE_SENT:
            printf("[%2.2X] ", b);
            break;
        case BYTE_TAKEN:
            printf("{%2.2X} ", b);
            break;
        case WAIT_TIMED_OUT:
            printf("{t} ");
            break;
        case RING_FLUSHED:
            printf("{cflush} ");
            break;
    }
    line_left_open();
    fflush(stdout);
}
