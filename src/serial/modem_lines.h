// The modem lines' resting state for the run: DTR and RTS on (the default), or both held off for
// boards whose reset is wired to them so that the chip is held in reset while a line is on
// (--dtr-rts-off). port_open writes the resting state, port_close turns both off as ever, and a
// reset pulse (serial/reset_line.h) takes its line out of the resting state and back: off for a
// moment with the lines on, on for a moment with them held off.
#ifndef HEXPUSH_SERIAL_MODEM_LINES_H
#define HEXPUSH_SERIAL_MODEM_LINES_H

#include <stdint.h>

// Nonzero: DTR and RTS stay off from port_open on. Set before port_open.
void hold_modem_lines_off(uint8_t held);
uint8_t modem_lines_held_off(void);
// What the MCR holds at rest: DTR, RTS and OUT2, or OUT2 alone with the lines held off.
uint8_t resting_mcr(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_modem_lines_state(void);

#endif
