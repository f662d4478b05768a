// One reset for the serial layer: the port and its receive ring, the byte I/O's time-out flag and
// byte trace, the ending's cleanup routine and the modem lines' resting state, each put back to its
// start by the reset beside its variables. For the tests (tests/support/program_state); the program
// starts so.
#ifndef HEXPUSH_SERIAL_STATE_RESET_H
#define HEXPUSH_SERIAL_STATE_RESET_H

void reset_serial(void);

#endif
