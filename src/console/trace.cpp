// Printing the byte trace.
#include "console/trace.h"

#include <stdio.h>

#include "console/open_line.h"

void trace_byte(byte_event event, uint8_t b) {
    switch (event) {
        case BYTE_SENT:
            console_print("[%2.2X] ", b);
            break;
        case BYTE_TAKEN:
            console_print("{%2.2X} ", b);
            break;
        case WAIT_TIMED_OUT:
            console_print("{t} ");
            break;
        case RING_FLUSHED:
            console_print("{cflush} ");
            break;
    }
    fflush(stdout);
}
