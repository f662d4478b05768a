// Command bytes and the reply wait with retransmission.
#include "protocol/command.h"

#include "console/no_response.h"
#include "protocol/silence_limit.h"
#include "serial/byte_io.h"
#include "serial/ticks.h"

uint8_t last_sent;

void reset_command_state(void) {
    last_sent = 0;
}

void send_command_byte(uint8_t b) {
    last_sent = b;
    send_byte(b);
}

uint8_t wait_reply(void) {
    silence_begin();
    for (;;) {
        uint8_t attempts_left = REPLY_RETRIES;
        for (;;) {
            // With a silence limit the last attempt is cut short to end at the limit.
            uint8_t reply = receive_byte(silence_attempt_ticks(seconds_to_ticks(1)));
            if (!timed_out)
                return reply;
            end_if_silent_too_long();
            if (attempts_left == 0)
                break;
            attempts_left--;
        }
        show_no_response();
        // Only the remembered byte goes again; the bootloader still waits for it.
        send_byte(last_sent);
    }
}
