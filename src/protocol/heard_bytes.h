// What the line brought while the bootloader was silent, for the silence limit's last word: how
// many bytes came and the first HEARD_SHOWN of them, in a buffer of fixed size. When the limit
// ends a wait, one line on standard error says what they mean: nothing at all, only the host's own
// calls coming back (an echo), or other bytes, the first of them shown in hexadecimal.
//
// The bytes counted are those taken from the receive ring since the silence began and that did
// not end it: during the search every byte but the answer; a reply wait ends at its first byte, so
// when the limit ends one, the line brought nothing during it.
#ifndef HEXPUSH_PROTOCOL_HEARD_BYTES_H
#define HEXPUSH_PROTOCOL_HEARD_BYTES_H

#include <stdint.h>

#include "protocol/silence_limit.h"

enum { HEARD_SHOWN = 8 };

// A silence begins: nothing heard yet.
void heard_clear(void);
// A byte taken during the silence that did not end it.
void heard_note(uint8_t b);
// Prints the line on what came back during the silence that the limit ended at place.
void heard_report(silence_place place);

#endif
