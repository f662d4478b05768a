// The one way the run ends once the command line has been read: the port is put back when it is
// still open, its queued output dropped first (serial/discard.h) and then as port_close does;
// standard output is flushed, open files are closed, and the process
// exits with the status. A break and a lost line run the same restoration before the process ends.
#ifndef HEXPUSH_SERIAL_ENDING_H
#define HEXPUSH_SERIAL_ENDING_H

[[noreturn]] void end_program(int status);

// A routine that every ending runs once before the port is put back, a break and a lost line
// included: for what the run must not leave behind, such as a file half written. Null for none.
void set_ending_cleanup(void (*routine)(void));

// Drops the queued output and restores the port if it is open, and flushes standard output;
// ends nothing.
void restore_port_for_ending(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_ending_state(void);

#endif
