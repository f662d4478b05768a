// Timed byte I/O on the open port: polled sending, receiving from the ring with a limit in timer
// ticks, and emptying the ring. At diagnostic level 2 each byte sent ("[XX] "), each byte taken
// ("{XX} "), each time-out ("{t} ") and each flush ("{cflush} ") is printed and flushed at once.
//
// A time-out and a received 0x00 both give 0; timed_out tells them apart and keeps its value
// until the next receive_byte. A limit of 0 ticks waits until a byte comes; serial/ticks.h turns
// seconds into ticks.
#ifndef HEXPUSH_SERIAL_BYTE_IO_H
#define HEXPUSH_SERIAL_BYTE_IO_H

#include <stdint.h>

enum { KEY_CHECK_POLLS = 10000 };

extern uint8_t timed_out;

void send_byte(uint8_t b);
uint8_t receive_byte(uint16_t ticks);
void flush_receive(void);

#endif
