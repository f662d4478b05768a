// The checksum command's request, its reply and its check.
#include "protocol/checksum_request.h"

#include "protocol/codes.h"
#include "protocol/reply_check.h"
#include "serial/byte_io.h"

uint16_t checksum_b_of_words(const uint16_t* words, uint16_t count) {
    uint16_t a = 0, b = 0;
    for (uint16_t i = 0; i < count; i++) {
        a = static_cast<uint16_t>(a + words[i]);
        b = static_cast<uint16_t>(b + a);
    }
    return b;
}

read_outcome checksum_words(uint16_t address, uint16_t count, const uint16_t* expected,
                            int* holds) {
    const uint8_t request[] = {static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(address & 0xFF),
                               static_cast<uint8_t>(count & 0xFF)};
    int heard = 0;
    for (uint8_t tries = 0; tries < READ_TRIES; tries++) {
        reply_check check = {0, 0};
        send_byte(CMD_CHECKSUM);
        for (uint8_t b : request) {
            send_byte(b);
            add_to_reply_check(&check, b);
        }
        uint8_t kind = 0;
        int heard_now = 0;
        if (!take_reply_bytes(READ_REPLY_TICKS, &kind, 1, &check, &heard_now))
            continue;  // silence: nothing to let fall quiet
        heard = 1;
        if (kind != REPLY_CHECKSUM) {
            if (reply_check_agrees(&check)) {
                read_refusal = kind;
                return READ_REFUSED;
            }
            let_reply_fall_quiet();
            continue;
        }
        // The words' bytes that a read would have sent, as the range should hold them.
        for (uint16_t i = 0; i < count; i++) {
            add_to_reply_check(&check, static_cast<uint8_t>(expected[i] >> 8));
            add_to_reply_check(&check, static_cast<uint8_t>(expected[i] & 0xFF));
        }
        uint8_t sum[2];
        reply_check heard_check = {0, 0};
        uint8_t check_bytes[2];
        if (!take_reply_bytes(READ_GAP_TICKS, sum, 2, &check, &heard_now) ||
            !take_reply_bytes(READ_GAP_TICKS, check_bytes, 2, &heard_check, &heard_now)) {
            let_reply_fall_quiet();
            continue;
        }
        const uint16_t b = checksum_b_of_words(expected, count);
        *holds = sum[0] == (b >> 8) && sum[1] == (b & 0xFF) && check_bytes[0] == check.s1 &&
                 check_bytes[1] == check.s2;
        return READ_TAKEN;
    }
    return heard ? READ_DAMAGED : READ_SILENT;
}
