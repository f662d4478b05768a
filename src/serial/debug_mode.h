// The diagnostic level of the run: 0 (dots), 1 (port line and one line per block) or 2 (a trace
// of every byte on the line). Set from the command line; read by every layer that prints.
#ifndef HEXPUSH_SERIAL_DEBUG_MODE_H
#define HEXPUSH_SERIAL_DEBUG_MODE_H

#include <stdint.h>

extern int16_t debug_mode;

#endif
