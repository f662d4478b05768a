// The UART port: opening COM1 or COM2 at a speed with the frame 8N2, the receive interrupt that
// fills the receive ring, and the restoration of the port at the end of the run.
//
// The ring holds at most 255 bytes (one slot stays free); a byte that arrives while it is full
// is lost and nothing held is ever overwritten. Only the handler advances ring_write, and
// flush_receive sets it back to ring_read to empty the ring; only the receive side advances
// ring_read; each index is one byte, so single loads and stores of it are indivisible.
// port_close may be called any number of times; each call writes the same values.
#ifndef HEXPUSH_SERIAL_PORT_H
#define HEXPUSH_SERIAL_PORT_H

#include <stdint.h>

#include "platform/machine.h"
#include "platform/pc_hardware.h"

enum { RING_SIZE = 256 };

extern uint16_t port_base;
extern far_address saved_vector;
extern uint8_t receive_ring[RING_SIZE];
extern volatile uint8_t ring_write;
extern volatile uint8_t ring_read;

// Nonzero from port_open until port_close.
extern uint8_t port_is_open;

// Chooses COM2 for the port text "com2" or "COM2" and COM1 for any other, binds that UART to its
// line, then hooks the receive interrupt and programs the UART. Returns 1 with the port open; 0
// when the line could not be attached, after the reason was printed, with nothing touched (the
// caller ends the run).
int port_open(const char* port_name, uint16_t speed);
void port_close(void);
void serial_receive_isr(void);

// The line speed in baud that the 16-bit speed value selects from the table (115200 for the low 16
// bits of 115200), or 0 when no row has it and port_open would take the fallback, 57600.
uint32_t listed_speed(uint16_t speed);
// The table's speeds in baud, fastest first: the row-th, or 0 past the last row.
uint32_t speed_of_row(int row);

// The interrupt-controller mask bit of the port at port_base.
uint8_t port_mask_bit(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_port_state(void);

#endif
