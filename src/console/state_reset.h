// One reset for the console: the diagnostic level, the open line, the progress bar and the
// account of what the line heard, each put back to its start by the reset that stands beside its
// variables. The tests start from it (tests/support/program_state); the program never calls it,
// since its state starts so.
#ifndef HEXPUSH_CONSOLE_STATE_RESET_H
#define HEXPUSH_CONSOLE_STATE_RESET_H

void reset_console(void);

#endif
