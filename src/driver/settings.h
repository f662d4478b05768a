// The run's settings and the command-line words that set them.
//
// parse_argument handles one word: -P/-p sets the port text, -S/-s the speed text (both exactly
// as typed after the prefix), "-DEBUG_MODE=1" and "-DEBUG_MODE=2" the diagnostic level, and the
// first word that does not begin with "-" the HEX file name (".HEX" added when it has no dot).
// It prints a message for an unknown option or an extra file word and never ends the run.
#ifndef HEXPUSH_DRIVER_SETTINGS_H
#define HEXPUSH_DRIVER_SETTINGS_H

#include <stdint.h>

#include "serial/debug_mode.h"

extern const char* port_name;
extern const char* speed_text;
extern const char* hex_file_name;  // null until a file word is seen

void parse_argument(const char* word);

// The speed text as a 16-bit value: optional sign, decimal digits modulo 65536, the rest ignored.
uint16_t speed_value(const char* text);

#endif
