// Sending command bytes and waiting for the bootloader's replies.
//
// Every command byte goes out through send_command_byte, which remembers it in last_sent.
// wait_reply waits for one reply in one-second attempts; after a cycle of 1 + REPLY_RETRIES
// attempts without a byte it shows "No response" (console/no_response.h) and sends last_sent
// once more, for ever.
// It returns the first byte taken from the ring, whatever its value, and discards nothing first.
// With a silence limit (protocol/silence_limit.h) it ends the run instead once the bootloader has
// been silent that long since the wait began.
#ifndef HEXPUSH_PROTOCOL_COMMAND_H
#define HEXPUSH_PROTOCOL_COMMAND_H

#include <stdint.h>

enum { REPLY_RETRIES = 50 };

extern uint8_t last_sent;

void send_command_byte(uint8_t b);
uint8_t wait_reply(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_command_state(void);

#endif
