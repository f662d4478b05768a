// One checksum of a range of the chip's words through the checksum command of our firmware
// (CMD_CHECKSUM), against the words that the range should hold. Sent only to a bootloader whose
// identity lists the command (protocol/identity_request.h): its bytes after CMD_CHECKSUM would
// be commands to one without it.
//
// The request is CMD_CHECKSUM, the first word's address (two bytes, high first) and the number of
// words in one byte, 0 standing for 256. The reply is REPLY_CHECKSUM with B (two bytes, high
// first), or a refusal byte alone; then the check bytes (protocol/reply_check.h), which run over
// the request's three bytes after CMD_CHECKSUM, the reply's first byte, the words' bytes that a
// read of the range would have sent (they are not sent) and B. Over the range's words w as a
// read gives them, in address order, A = A + w and then B = B + A, both from 0, modulo 65536. So
// only a host that knows what the words should be can check the reply: it computes B and the
// check bytes from those words and compares all four bytes. Any difference (a changed word,
// words in another order, a damaged reply) says that the range does not hold them: the check
// bytes see any single changed word, B words that trade places or change against each other.
// A refusal's check runs over the request and the refusal byte. A reply that has not begun
// within READ_REPLY_TICKS, that stops for READ_GAP_TICKS or a refusal whose check is wrong is
// damaged: the line is let fall quiet, and the same request goes again, READ_TRIES times in all.
#ifndef HEXPUSH_PROTOCOL_CHECKSUM_REQUEST_H
#define HEXPUSH_PROTOCOL_CHECKSUM_REQUEST_H

#include <stdint.h>

#include "protocol/read_request.h"

// The most words one checksum takes.
enum { CHECKSUM_MAX_WORDS = 256 };

// B of count words: the sum of their running sums, modulo 65536.
uint16_t checksum_b_of_words(const uint16_t* words, uint16_t count);

// The checksum of count words (1 to CHECKSUM_MAX_WORDS) from address, which should hold
// expected. READ_TAKEN when a whole REPLY_CHECKSUM reply came, with *holds 1 when its B and check
// bytes are those of expected, 0 when they are not; READ_REFUSED with the refusal byte in
// read_refusal; READ_DAMAGED or READ_SILENT when no whole reply came.
read_outcome checksum_words(uint16_t address, uint16_t count, const uint16_t* expected, int* holds);

#endif
