// The checksum command's request, its reply and its check.
#include "protocol/checksum_request.h"

#include "protocol/codes.h"
#include "protocol/reply_check.h"
#include "serial/byte_io.h"

void add_to_sums(word_sums* sums, uint16_t w) {
    sums->a = static_cast<uint16_t>(sums->a + w);
    sums->b = static_cast<uint16_t>(sums->b + sums->a);
}

read_outcome checksum_words(uint16_t address, uint16_t count, word_sums* sums) {
    const uint8_t request[] = {
        static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF),
        static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count & 0xFF)};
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
        uint8_t figures[4];
        const uint8_t length = kind == REPLY_CHECKSUM ? 4 : 0;
        if (take_reply_bytes(READ_GAP_TICKS, figures, length, &check, &heard_now) &&
            reply_check_agrees(&check)) {
            if (kind != REPLY_CHECKSUM) {
                read_refusal = kind;
                return READ_REFUSED;
            }
            sums->a = static_cast<uint16_t>(figures[0] << 8 | figures[1]);
            sums->b = static_cast<uint16_t>(figures[2] << 8 | figures[3]);
            return READ_TAKEN;
        }
        let_reply_fall_quiet();
    }
    return heard ? READ_DAMAGED : READ_SILENT;
}
