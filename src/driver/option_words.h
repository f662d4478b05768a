// HEXPUSH_OPTIONS: the user's standing words, such as the port and the speed, taken before the
// command line's. Every setting takes the last word that sets it, so a word on the command line
// overrides the same setting from the variable; a setting that no word turns off (--progress, a
// diagnostic level, a reset line) stays on for a run, unless the variable is left empty for it.
//
// The text is split by the command line's rules (command_line.h), whole or not at all. Only
// settings are taken from it: a word that does not begin with "-" (a file name), --help and
// --version are reported there as unknown, like a word that no setting takes; the message names
// the variable. Nothing here ends the run.
#ifndef HEXPUSH_DRIVER_OPTION_WORDS_H
#define HEXPUSH_DRIVER_OPTION_WORDS_H

#define OPTIONS_VARIABLE "HEXPUSH_OPTIONS"

// The variable's text for the run, null when it is not set; text must last for the whole run.
void set_option_text(const char* text);

// Handles the variable's words, each as parse_argument does, or prints why the text was not
// taken. The run calls it once, before the command line's words.
void take_option_words(void);

// 1 when the variable's words, as take_option_words takes them, hold word exactly; prints nothing.
int option_words_hold(const char* word);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_option_words_state(void);

#endif
