// The run's settings and the command-line words that set them.
//
// set_default_settings puts every setting, the diagnostic level too, to its default: port "com1",
// speed "9600", no file, no silence limit, no progress bar, no reset pulse, DTR and RTS on, no
// verify, no read, every block sent, level 0. A run starts
// from it (run_download) before the words are handled; until then the settings are unset.
//
// parse_argument handles one word: -P/-p sets the port text, -S/-s the speed text (both exactly
// as typed after the prefix), "-DEBUG_MODE=1" and "-DEBUG_MODE=2" the diagnostic level, and the
// first word that does not begin with "-" the HEX file name (".HEX" added when it has no dot).
// It prints a message for an unknown option or an extra file word and never ends the run; with
// strict_wanted set these and the other quiet fallbacks are errors instead (driver/strict.h).
//
// The words that begin with "--" are opt-in conveniences beside these: --timeout=SECONDS (1 to
// 65535), --progress, --reset=dtr, --reset=rts, --dtr-rts-off, --inhx32, --verify,
// --skip-unchanged, --read=FILE (a file name that is not empty), --strict and --check set their
// settings; a later one
// overrides an earlier one. --help and --version are acted on before any word is handled (see
// find_information_word) and set nothing here. Any other "--" word, a value out of range or a
// --reset= line other than dtr or rts is an unknown option.
#ifndef HEXPUSH_DRIVER_SETTINGS_H
#define HEXPUSH_DRIVER_SETTINGS_H

#include <stdint.h>

#include "console/level.h"
#include "serial/reset_line.h"

extern const char* port_name;
extern const char* speed_text;
extern const char* hex_file_name;  // null until a file word is seen
extern uint16_t timeout_seconds;   // 0: the bootloader may stay silent for ever
extern uint8_t progress_wanted;
extern reset_line_choice reset_line_wanted;
extern uint8_t lines_held_off;      // --dtr-rts-off: DTR and RTS off for the whole run
extern uint8_t inhx32_wanted;       // the HEX file may hold the address records of 32-bit HEX files
extern uint8_t verify_wanted;       // read the image back before the program is started
extern const char* read_file_name;  // --read: the file the chip is read into; null for a download
extern uint8_t skip_unchanged_wanted;  // send only the runs whose checksum differs from the chip's
extern uint8_t strict_wanted;          // --strict: the quiet fallbacks are errors (driver/strict.h)
extern uint8_t check_wanted;  // --check: describe the HEX file, open no port (driver/check.h)

void set_default_settings(void);

// The diagnostic level (console/level.h), and with it the byte trace: at level 2 the serial
// layer's hook is given the console's trace (console/trace.h), at any other level none.
void set_diagnostic_level(int16_t level);

enum information_word { INFORMATION_NONE, INFORMATION_HELP, INFORMATION_VERSION };

// The first of --help and --version among words (null-terminated), or INFORMATION_NONE.
information_word find_information_word(char* const* words);

void parse_argument(const char* word);

// Where the words being handled come from, as the unknown-option message names it after
// "Unknown argument": empty for the command line's (the message as it has always been).
extern const char* word_source;
// The unknown-option message for word.
void report_unknown(const char* word);

// The HEX file to read: hex_file_name, except that when ".HEX" was added to the file word and
// no such file exists while one with ".hex" does, hex_file_name becomes that one, as a file
// system that ignores case would have found it. Looks at the file system; opens nothing.
const char* hex_file_to_read(void);

// The speed text as a 16-bit value: optional sign, decimal digits modulo 65536, the rest ignored.
uint16_t speed_value(const char* text);

// Puts the module's state back to its start, as a fresh run finds it (for the tests), but for
// the settings, which it leaves at their defaults as set_default_settings does.
void reset_settings_state(void);

#endif
