// The diagnostic level of the run, the console's own setting: 0 (the phases' lines with their
// dots), 1 (the port line and one line per block or read request) or 2 (a trace of every byte
// on the line). The driver sets it from the command line (set_diagnostic_level,
// driver/settings.h); the console reads it to choose what each line shows. It starts at 0.
#ifndef HEXPUSH_CONSOLE_LEVEL_H
#define HEXPUSH_CONSOLE_LEVEL_H

#include <stdint.h>

extern int16_t debug_mode;

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_level_state(void);

#endif
