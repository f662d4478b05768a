// One checksum of a range of the chip's words through the checksum command of our firmware
// (CMD_CHECKSUM), asked again until a reply comes intact. Sent only to a bootloader whose
// identity lists the command (protocol/identity_request.h): its bytes after CMD_CHECKSUM would
// be commands to one without it.
//
// The request is CMD_CHECKSUM, the first word's address and the number of words, each two bytes,
// high first. The reply is REPLY_CHECKSUM with the sums A and B (two bytes each, high first), or
// a refusal byte alone, and then the check bytes (protocol/reply_check.h) over the request's four
// bytes after CMD_CHECKSUM and the reply's before them. Over the range's words w in address
// order, as a read gives them, A = A + w and then B = B + A, both from 0, modulo 65536. A reply
// that has not begun within READ_REPLY_TICKS, that stops for READ_GAP_TICKS or whose check is
// wrong is damaged: the line is let fall quiet, and the same request goes again, READ_TRIES times
// in all.
#ifndef HEXPUSH_PROTOCOL_CHECKSUM_REQUEST_H
#define HEXPUSH_PROTOCOL_CHECKSUM_REQUEST_H

#include <stdint.h>

#include "protocol/read_request.h"

struct word_sums {
    uint16_t a;
    uint16_t b;
};

// Adds the word w, the next in address order, to sums.
void add_to_sums(word_sums* sums, uint16_t w);

// READ_TAKEN with the chip's sums in *sums; READ_REFUSED with the refusal byte in read_refusal;
// READ_DAMAGED or READ_SILENT when no intact reply came.
read_outcome checksum_words(uint16_t address, uint16_t count, word_sums* sums);

#endif
