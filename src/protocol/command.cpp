// Command bytes and the reply wait with retransmission.
#include "protocol/command.h"

#include <stdio.h>

#include "serial/byte_io.h"

uint8_t last_sent;

void send_command_byte(uint8_t b) {
    last_sent = b;
    send_byte(b);
}

uint8_t wait_reply(void) {
    for (;;) {
        uint8_t attempts_left = REPLY_RETRIES;
        for (;;) {
            uint8_t reply = receive_byte_seconds(1);
            if (!timed_out)
                return reply;
            if (attempts_left == 0)
                break;
            attempts_left--;
        }
        printf("No response\n");
        // Only the remembered byte goes again; the bootloader still waits for it.
        send_byte(last_sent);
    }
}
