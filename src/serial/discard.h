// Dropping what the UART still holds to send, for a run that ends before its exchange is over: a
// break, a give-up or a lost line in the middle of a frame. Bytes left queued would otherwise go
// out after the run, at whatever speed the line is given back with, and reach the board as
// garbage. Nothing is sent afterwards.
#ifndef HEXPUSH_SERIAL_DISCARD_H
#define HEXPUSH_SERIAL_DISCARD_H

// On the open port: the transmit FIFO cleared through FCR, then the FIFOs left off, as the UART
// is after a reset (port_open leaves FCR as it finds it). A 16550 drops what its FIFO (or THR)
// holds; an 8250 or 16450 takes no write at that address, and since send_byte waits for THR to
// empty before each byte, it holds at most the one byte already on its way. On a host the same
// write drops what the device still holds to send (platform/model/emulated_uart.h).
void discard_queued_output(void);

#endif
