// The bootloader's wire protocol: one-byte commands and replies, and the block limits.
#ifndef HEXPUSH_PROTOCOL_CODES_H
#define HEXPUSH_PROTOCOL_CODES_H

#include <stdint.h>

enum : uint8_t {
    CMD_SYNC = 0xEA,       // are you there
    REPLY_SYNC = 0xEB,     // the bootloader is present
    CMD_WRITE = 0xE3,      // first byte of a block frame
    REPLY_DATA_OK = 0xE7,  // first reply to a frame: its data was accepted
    REPLY_DONE = 0xE4,     // second reply to a frame (written), or the reply to CMD_RUN
    CMD_RUN = 0xED,        // start the loaded program
};

enum {
    BLOCK_BYTES = 32,    // most data bytes in one frame: 16 words
    SYNC_WAIT_TICKS = 2  // how long the search waits for REPLY_SYNC after each CMD_SYNC
};

#endif
