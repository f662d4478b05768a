// A limit on the bootloader's silence, for runs that must end by themselves (scripts, production
// lines, CI). Without a limit nothing here acts and nothing ever gives up: the search calls and
// the reply waits retransmit for ever.
//
// The silence is counted in timer ticks from the start of each wait: of the search (bytes that
// are no answer to the call do not end it), and of each reply wait, after a block frame or the
// start command. A retransmission within a reply wait does not restart the count, so a limit
// longer than a cycle of reply attempts still lets the retransmission happen first. When the
// silence reaches the limit the run ends with status 1 through the ending routine, after the
// console's give-up (console/give_up.h): a message on standard error that says where it gave up
// and a line on what the line brought meanwhile.
#ifndef HEXPUSH_PROTOCOL_SILENCE_LIMIT_H
#define HEXPUSH_PROTOCOL_SILENCE_LIMIT_H

#include <stdint.h>

#include "console/give_up.h"

// seconds: 0 for no limit.
void set_silence_limit(uint16_t seconds);
int silence_limited(void);

// The phase that waits from now on, for the give-up's message.
void silence_enter(silence_place place);
// A wait begins: the silence is counted from now, and what the line brings is kept from now.
void silence_begin(void);
// A byte taken during the wait that did not end it: no answer to the search's call.
void silence_heard(uint8_t b);
// The blocks written so far of all the image's blocks, for the write phase's message.
void silence_note_blocks(uint16_t written, uint16_t total);
// How long the next attempt of a wait may last: wanted ticks, or fewer so that it ends when the
// limit is reached.
uint16_t silence_attempt_ticks(uint16_t wanted);
// After an attempt that drew no answer: ends the run once the silence has reached the limit.
void end_if_silent_too_long(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_silence_limit_state(void);

#endif
