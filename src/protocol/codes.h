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
    // The read command, our extension: sent only for --verify and --read.
    CMD_READ = 0xE9,             // read N words from an address
    REPLY_WORDS = 0xE8,          // the words follow
    REPLY_UNREADABLE = 0xE6,     // the ID words or the configuration word: not visible to the chip
    REFUSE_READ_ADDRESS = 0xF3,  // a word of the request lies where a download cannot write
    // The identity and checksum commands of our firmware: sent only for --skip-unchanged.
    CMD_IDENTIFY = 0xE1,    // what the bootloader is
    REPLY_IDENTITY = 0xE0,  // its fields follow
    CMD_CHECKSUM = 0xE5,    // two sums over N words from an address
    REPLY_CHECKSUM = 0xEC,  // the sums follow
};

// The identity's commands byte: which commands the bootloader has besides the identity.
enum : uint8_t {
    IDENTITY_HAS_READ = 0x01,
    IDENTITY_HAS_CHECKSUM = 0x02,
};

enum {
    BLOCK_BYTES = 32,         // most data bytes in one frame: 16 words
    SYNC_WAIT_TICKS = 2,      // how long the search waits for REPLY_SYNC after each CMD_SYNC
    READ_MAX_WORDS = 32,      // most words one read request asks for
    READ_REPLY_TICKS = 18,    // how long a read reply may take to begin: about a second
    READ_GAP_TICKS = 3,       // how long each byte of a read reply may follow the one before
    READ_TRIES = 4,           // how often one read is asked before the run gives up
    IDENTITY_REPLY_TICKS = 3  // how long the identity's reply may take to begin: 110 to 165 ms
};

// The addresses that a read and a verify know by name: the ID words up to the configuration
// word, which a bootloader can neither write nor read, and the two memories' ends.
enum : uint16_t {
    ID_WORDS_FIRST = 0x2000,
    CONFIG_WORD = 0x2007,
    PROGRAM_WORDS_END = 0x2000,
    EEPROM_FIRST = 0x2100,
    EEPROM_END = 0x2200,
};

#endif
