// What the line brought while the bootloader was silent, for the silence limit's last word: how
// many bytes came and the first HEARD_SHOWN of them, in a buffer of fixed size. When the limit
// ends a wait, one line of advice on standard error (console/advice.h) says what they mean:
// nothing at all, only the host's own calls coming back (an echo), or other bytes, the first of
// them shown in hexadecimal. A search that heard nothing adds a second line, on the causes that
// the host cannot tell apart from a dead line: a board that runs its program since a download
// that went through, and a bootloader built for another crystal.
//
// The bytes counted are those taken from the receive ring since the silence began and that did
// not end it: during the search every byte but the answer; a reply wait ends at its first byte, so
// when the limit ends one, the line brought nothing during it.
#ifndef HEXPUSH_CONSOLE_HEARD_BYTES_H
#define HEXPUSH_CONSOLE_HEARD_BYTES_H

#include <stdint.h>

enum { HEARD_SHOWN = 8 };

// A silence begins: nothing heard yet.
void heard_clear(void);
// A byte taken during the silence that did not end it; own_call: it is the host's own call
// (CMD_SYNC), as an echo brings it back.
void heard_note(uint8_t b, bool own_call);
// Prints the line on what came back during the silence that the limit ended; bootloader_answered:
// the silence came after an answer of the bootloader's (a reply wait), not in the search.
void heard_report(bool bootloader_answered);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_heard_bytes_state(void);

#endif
