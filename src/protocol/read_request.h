// One read of the chip's memory through the read command (CMD_READ), asked again until a reply
// comes intact, and the messages that end a read.
//
// read_words sends CMD_READ, the word address and the count, and takes the reply: its kind, with
// REPLY_WORDS the count words, and two check bytes, which must agree with the sums over the
// request as sent and the reply as received (S1 += b, S2 += S1 over address high, address low,
// count, kind and data). A reply that has not begun after READ_REPLY_TICKS, that stops for
// READ_GAP_TICKS, or whose check is wrong is damaged: the line is let fall quiet for
// READ_GAP_TICKS, what came is discarded, and the same request goes again, READ_TRIES times in
// all. Nothing a damaged reply held is given to the caller.
//
// open_reading makes the first request of a run, one that no bootloader without the command acts
// on (CMD_READ, 00, 00, 01): it ends the run when nothing ever answers it.
#ifndef HEXPUSH_PROTOCOL_READ_REQUEST_H
#define HEXPUSH_PROTOCOL_READ_REQUEST_H

#include <stdint.h>

#include "protocol/codes.h"

enum read_outcome : uint8_t {
    READ_TAKEN,       // the words are in data, each high byte first
    READ_UNREADABLE,  // REPLY_UNREADABLE, intact: the ID words or the configuration word
    READ_REFUSED,     // another kind, intact (read_refusal): the bootloader will not read there
    READ_DAMAGED,     // READ_TRIES replies came and none was intact
    READ_SILENT,      // READ_TRIES requests and not a byte back
};

// The kind byte of the last READ_REFUSED reply.
extern uint8_t read_refusal;

// count: 1 to READ_MAX_WORDS; data: room for 2 * count bytes.
read_outcome read_words(uint16_t address, uint8_t count, uint8_t* data);

// The first request of a run. Returns when the bootloader answered it intact; otherwise shows
// why on the phase's line (console/phase_lines.h) and ends the run with status 1.
void open_reading(void);

// Shows, on the phase's line, why the read of address gave no words (any outcome but
// READ_TAKEN); the caller then ends the run.
void report_read_failure(read_outcome outcome, uint16_t address);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_read_request_state(void);

#endif
