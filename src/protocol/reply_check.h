// The two check bytes that end the replies of the identity and checksum commands, as those of the
// read command: S1 and S2 over the request's bytes after its command byte, as sent, and then every
// byte of the reply before them. Both start at 0; for each byte b, S1 = S1 + b and then
// S2 = S2 + S1, modulo 256. Also the wait for a reply of a known length, byte by byte.
#ifndef HEXPUSH_PROTOCOL_REPLY_CHECK_H
#define HEXPUSH_PROTOCOL_REPLY_CHECK_H

#include <stdint.h>

struct reply_check {
    uint8_t s1;
    uint8_t s2;
};

void add_to_reply_check(reply_check* check, uint8_t b);

// Takes count bytes into bytes: the first within first_ticks, each further one within
// READ_GAP_TICKS of the one before, each added to check. 1 when all came; 0 at the first wait
// that ended without a byte (*heard says whether any byte came before it).
int take_reply_bytes(uint16_t first_ticks, uint8_t* bytes, uint8_t count, reply_check* check,
                     int* heard);

// Takes the two check bytes after a reply and compares them with check. 1 when both came within
// READ_GAP_TICKS and agree.
int reply_check_agrees(const reply_check* check);

// After a damaged reply: what is still coming of it is taken and dropped until the line has been
// quiet for READ_GAP_TICKS, so that the next reply starts clean.
void let_reply_fall_quiet(void);

#endif
