// The replies' check bytes and the byte-by-byte wait for a reply.
#include "protocol/reply_check.h"

#include "protocol/codes.h"
#include "serial/byte_io.h"

void add_to_reply_check(reply_check* check, uint8_t b) {
    check->s1 = static_cast<uint8_t>(check->s1 + b);
    check->s2 = static_cast<uint8_t>(check->s2 + check->s1);
}

int take_reply_bytes(uint16_t first_ticks, uint8_t* bytes, uint8_t count, reply_check* check,
                     int* heard) {
    for (uint8_t i = 0; i < count; i++) {
        const uint8_t b =
            receive_byte(i == 0 ? first_ticks : static_cast<uint16_t>(READ_GAP_TICKS));
        if (timed_out)
            return 0;
        *heard = 1;
        bytes[i] = b;
        add_to_reply_check(check, b);
    }
    return 1;
}

int reply_check_agrees(const reply_check* check) {
    const uint8_t s1 = receive_byte(READ_GAP_TICKS);
    if (timed_out)
        return 0;
    const uint8_t s2 = receive_byte(READ_GAP_TICKS);
    return !timed_out && s1 == check->s1 && s2 == check->s2;
}

void let_reply_fall_quiet(void) {
    do {
        (void)receive_byte(READ_GAP_TICKS);
    } while (!timed_out);
}
