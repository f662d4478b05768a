// The byte trace of diagnostic level 2: every event of the serial layer's byte I/O, printed on
// standard output as it happens and written out at once, so that it stands on the console in
// the order of the line's bytes: "[XX] " a byte sent, "{XX} " a byte taken from the receive
// ring, "{t} " a wait that timed out, "{cflush} " the ring emptied. The serial layer prints
// nothing itself: the driver hands trace_byte to its hook (set_byte_trace, serial/byte_io.h) when
// the level is 2, and no routine otherwise.
#ifndef HEXPUSH_CONSOLE_TRACE_H
#define HEXPUSH_CONSOLE_TRACE_H

#include <stdint.h>

#include "serial/byte_io.h"

void trace_byte(byte_event event, uint8_t b);

#endif
