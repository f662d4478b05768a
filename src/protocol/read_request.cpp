// The read command's request, its reply and its check.
#include "protocol/read_request.h"

#include "console/phase_lines.h"
#include "serial/byte_io.h"
#include "serial/ending.h"

uint8_t read_refusal;

// The two running sums of the check.
static uint8_t sum_1, sum_2;

void reset_read_request_state(void) {
    read_refusal = 0;
    sum_1 = 0;
    sum_2 = 0;
}

static void add_to_check(uint8_t b) {
    sum_1 = static_cast<uint8_t>(sum_1 + b);
    sum_2 = static_cast<uint8_t>(sum_2 + sum_1);
}

static void send_request(uint16_t address, uint8_t count) {
    const uint8_t request[] = {static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(address & 0xFF), count};
    send_byte(CMD_READ);
    sum_1 = 0;
    sum_2 = 0;
    for (uint8_t b : request) {
        send_byte(b);
        add_to_check(b);
    }
}

enum reply_state : uint8_t { REPLY_INTACT, REPLY_BROKEN, REPLY_NONE };

// Takes the reply to the request just sent; its kind goes to *kind when it is intact.
static reply_state take_reply(uint8_t count, uint8_t* data, uint8_t* kind) {
    uint8_t k = receive_byte(READ_REPLY_TICKS);
    if (timed_out)
        return REPLY_NONE;
    add_to_check(k);
    const uint8_t length = k == REPLY_WORDS ? static_cast<uint8_t>(2 * count) : 0;
    for (uint8_t i = 0; i < length; i++) {
        uint8_t b = receive_byte(READ_GAP_TICKS);
        if (timed_out)
            return REPLY_BROKEN;
        data[i] = b;
        add_to_check(b);
    }
    const uint8_t expected_1 = sum_1, expected_2 = sum_2;
    uint8_t check_1 = receive_byte(READ_GAP_TICKS);
    if (timed_out)
        return REPLY_BROKEN;
    uint8_t check_2 = receive_byte(READ_GAP_TICKS);
    if (timed_out || check_1 != expected_1 || check_2 != expected_2)
        return REPLY_BROKEN;
    *kind = k;
    return REPLY_INTACT;
}

// After a damaged reply: what is still coming of it is taken and dropped until the line has been
// quiet for READ_GAP_TICKS, so that the next reply starts clean.
static void let_line_fall_quiet(void) {
    do {
        (void)receive_byte(READ_GAP_TICKS);
    } while (!timed_out);
}

read_outcome read_words(uint16_t address, uint8_t count, uint8_t* data) {
    bool heard = false;
    for (uint8_t tries = 0; tries < READ_TRIES; tries++) {
        send_request(address, count);
        uint8_t kind = 0;
        switch (take_reply(count, data, &kind)) {
            case REPLY_INTACT:
                if (kind == REPLY_WORDS)
                    return READ_TAKEN;
                if (kind == REPLY_UNREADABLE)
                    return READ_UNREADABLE;
                read_refusal = kind;
                return READ_REFUSED;
            case REPLY_BROKEN:
                heard = true;
                let_line_fall_quiet();
                break;
            case REPLY_NONE:
                break;
        }
    }
    return heard ? READ_DAMAGED : READ_SILENT;
}

void open_reading(void) {
    uint8_t data[2];
    read_outcome outcome = read_words(0x0000, 1, data);
    // Any intact answer shows that the command is known, a refusal too.
    if (outcome == READ_SILENT) {
        cannot_read_back();
        end_program(1);
    }
    if (outcome == READ_DAMAGED) {
        report_read_failure(outcome, 0x0000);
        end_program(1);
    }
}

void report_read_failure(read_outcome outcome, uint16_t address) {
    switch (outcome) {
        case READ_SILENT:
            read_unanswered(address, READ_TRIES);
            return;
        case READ_DAMAGED:
            read_damaged(address, READ_TRIES);
            return;
        case READ_UNREADABLE:
            read_unreadable(address);
            return;
        case READ_REFUSED:
            read_refused(address, read_refusal);
            return;
        case READ_TAKEN:
            return;
    }
}
