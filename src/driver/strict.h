// --strict: the command line's quiet fallbacks become errors, so that a slip is found before the
// run instead of in its behaviour. Without --strict every rule of the command line stays as it
// is: an unknown word is reported and ignored, an extra file name ignored, a speed that is not in
// the table gives 57600, and a blank after -S or -P leaves the speed or the port empty.
//
// With it (wherever it stands, on the command line or in HEXPUSH_OPTIONS) each of these is an
// error, on standard error, naming the word: an unknown word (with the nearest known word when
// one is near: "--verfy" gives "--verify"; also a -D word that sets no level, which is passed
// over without it), an extra file name, a speed that is not one of the table's written in
// digits (-S11520), and a -S or -P with nothing after it. The run then ends with status 1 before
// the port is opened, once every word was looked at. A download with --strict also says, once,
// when the HEX file holds a configuration word or ID words, which no bootloader writes
// (driver/unwritten_words.h).
#ifndef HEXPUSH_DRIVER_STRICT_H
#define HEXPUSH_DRIVER_STRICT_H

// 1 when the null-terminated words hold word exactly.
int words_hold(char* const* words, const char* word);

// The errors, each printed with where the word stands (settings.h, word_source).
void strict_unknown(const char* word);
void strict_extra(const char* word);
void strict_nothing_after(const char* word);
// 1 when the text after -S is one of the table's speeds, written in digits; otherwise 0 after
// the error for word (the whole -S word).
int strict_speed_listed(const char* word);

// How many errors the words gave.
unsigned strict_errors(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_strict_state(void);

#endif
