// Timed byte I/O on the open port: polled sending, receiving from the ring with a limit in timer
// ticks, and emptying the ring. Each byte sent (before it goes to THR), each byte taken from the
// ring, each time-out and each flush is told to the byte trace, when one is set: the hook by
// which the driver gives the console's trace of diagnostic level 2 (console/trace.h) to a layer
// that prints nothing itself. None is set at the start.
//
// A time-out and a received 0x00 both give 0; timed_out tells them apart and keeps its value
// until the next receive_byte. A limit of 0 ticks waits until a byte comes; serial/ticks.h turns
// seconds into ticks.
#ifndef HEXPUSH_SERIAL_BYTE_IO_H
#define HEXPUSH_SERIAL_BYTE_IO_H

#include <stdint.h>

enum { KEY_CHECK_POLLS = 10000 };

extern uint8_t timed_out;

enum byte_event : uint8_t { BYTE_SENT, BYTE_TAKEN, WAIT_TIMED_OUT, RING_FLUSHED };
// b: the byte sent or taken; 0 for a time-out or a flush.
typedef void (*byte_trace)(byte_event event, uint8_t b);
// The routine told of every event from now on; null for none.
void set_byte_trace(byte_trace routine);

void send_byte(uint8_t b);
uint8_t receive_byte(uint16_t ticks);
void flush_receive(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_byte_io_state(void);

#endif
