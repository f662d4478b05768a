// The notice that a HEX file's configuration word or ID words will not reach the chip: a
// bootloader takes them and writes nothing, since no PIC16F87x writes those words itself, and the
// chip keeps the ones it was burned with. A download with --strict says so once, on standard
// error, when the file holds them, and --check lists it beside them; standard output is left as
// it is, and a run without either word says nothing, as it always has.
#ifndef HEXPUSH_DRIVER_UNWRITTEN_WORDS_H
#define HEXPUSH_DRIVER_UNWRITTEN_WORDS_H

// The ends of the notice's line, which --check shows beside the words too.
#define UNWRITTEN_CONFIGURATION_WORD "not written: the chip keeps the one it was burned with"
#define UNWRITTEN_ID_WORDS "not written: the chip keeps the ones it was burned with"

// When the image holds the configuration word or any ID word, prints the notice for file_name,
// unless this run has printed it already; it names the configuration word's value (the last one
// in the file, which a chip would keep).
void tell_unwritten_words(const char* file_name);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_unwritten_words_state(void);

#endif
