// Asking the bootloader what it is, through the identity command of our firmware: CMD_IDENTIFY
// alone, a byte that a bootloader without the command takes as one that means nothing. Sent only
// for --skip-unchanged, --verify and --read, after the search and before anything else.
//
// The reply is REPLY_IDENTITY, the version of its fields (1 and up: a later version keeps these),
// the program memory's size in words, the first word of the bootloader's region, the data
// EEPROM's size in bytes (each two bytes, high first), the EEPROM bytes at its top that the
// download marker takes, the commands byte (IDENTITY_HAS_READ, IDENTITY_HAS_CHECKSUM), and the
// check bytes (protocol/reply_check.h) over those eleven. Its first byte must come within
// IDENTITY_REPLY_TICKS, each further one within READ_GAP_TICKS.
//
// Silence at the first request is the answer of a bootloader without the command, and is taken
// at once; a damaged reply (late, cut short, a wrong kind or check, figures that no part has) is
// asked again after the line has fallen quiet, READ_TRIES times in all. Nothing a damaged reply
// held is given to the caller.
#ifndef HEXPUSH_PROTOCOL_IDENTITY_REQUEST_H
#define HEXPUSH_PROTOCOL_IDENTITY_REQUEST_H

#include <stdint.h>

struct bootloader_identity {
    uint16_t version;
    uint16_t program_words;  // the part's program memory: 0x0000 up to this
    uint16_t region_first;   // the bootloader's region: from this up to program_words
    uint16_t eeprom_bytes;   // the data EEPROM: EEPROM_FIRST up to EEPROM_FIRST + this
    uint8_t marker_bytes;    // of them, the top ones that the download marker takes
    uint8_t commands;        // IDENTITY_HAS_READ, IDENTITY_HAS_CHECKSUM
};

enum identity_outcome : uint8_t {
    IDENTITY_TAKEN,    // *identity holds the bootloader's answer
    IDENTITY_SILENT,   // nothing came: the bootloader has no identity command
    IDENTITY_DAMAGED,  // replies came, but none intact in READ_TRIES requests
};

identity_outcome ask_identity(bootloader_identity* identity);

// Whether an intact reply's figures are those of a part that a download can serve: the region
// within program memory, which lies within 0x0000-0x1FFF, an EEPROM within 0x2100-0x21FF that
// holds the marker, a version of 1 or more.
int identity_is_sound(const bootloader_identity* identity);

#endif
