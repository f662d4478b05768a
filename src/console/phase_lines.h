// The lines of the run's phases on standard output: each phase's opening words, which its marks
// (console/marks.h) follow on the same line at level 0, and the ending that closes the line:
// " - OK", or why the phase failed, with the bootloader's wrong reply in hexadecimal. Before them,
// at diagnostic level 1, the port line. A failure's line of advice, where one is given, follows
// on standard error (console/advice.h).
//
//   search   "Looking for bootloader - " (every level)                       ... " - OK"
//   write    "Writing: " (level 0, without the bar; the bar's own at level 0) ... " - OK"
//            or " - data error [XX]", " - bad write [XX]"
//   verify   "Verifying: " (level 0, without the bar; the bar's own at level 0)
//            ... " - OK, N words verified" or the first difference
//   read     "Reading: " (level 0, without the bar; the bar's own at level 0) ... " - OK"
//   start    "Activating program..." (every level) ... " - OK" or "bad write [XX]"
//   a read request that gives no words ends the verify's or the read's line: no reply, no intact
//   reply, a word that cannot be read back, a refusal; and the first request of a run, when
//   nothing answers it: " - this bootloader cannot read back".
#ifndef HEXPUSH_CONSOLE_PHASE_LINES_H
#define HEXPUSH_CONSOLE_PHASE_LINES_H

#include <stdint.h>

// "COMn = PORT, SPEED = SPEED" at level 1, before the port is opened; nothing at levels 0 and 2.
void show_port_line(const char* port_text, const char* speed_text);

// " - OK": the search, the write phase without the bar, the read and the start succeeded.
void phase_ok(void);

void search_begins(void);

// The write phase of an image of total_words words: the bar's first drawing, or "Writing: ".
void write_begins(uint16_t total_words);
// After the last block: the bar's closing line, or " - OK".
void write_ends(void);
// A block's first reply was not REPLY_DATA_OK, or its second not REPLY_DONE.
void data_refused(uint8_t reply);
void write_refused(uint8_t reply);

// The verify phase of total_words words to read back: the bar's first drawing, or "Verifying: ".
void verify_begins(uint16_t total_words);
// After the last read: the bar's closing figures (with the bar), then the verdict.
void verify_ok(uint16_t words_verified);
// Of words_verified words, words_differing differ; the first at address, held where expected.
void verify_differs(uint16_t words_differing, uint16_t words_verified, uint16_t address,
                    uint16_t expected, uint16_t held);

// The read of a whole chip, of at most total_words words: the bar's first drawing, or "Reading: ".
void reading_begins(uint16_t total_words);
// After the last read: the bar's closing figures (with the bar), then " - OK".
void reading_ends(void);

void start_begins(void);
// The start command's reply was not REPLY_DONE.
void start_refused(uint8_t reply);

// Why the read request at address gave no words: no reply, or none intact, in tries tries; the
// ID words or the configuration word; a refusal, with its kind byte.
void read_unanswered(uint16_t address, int tries);
void read_damaged(uint16_t address, int tries);
void read_unreadable(uint16_t address);
void read_refused(uint16_t address, uint8_t kind);
// Nothing answered the first request of the run: the line's ending and the advice.
void cannot_read_back(void);

#endif
