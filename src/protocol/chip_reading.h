// The read phase of --read: the chip's program memory and data EEPROM, as far as a download can
// write them, read through the read command (protocol/read_request.h) and handed on word by word.
//
// Program memory is read from 0x0000 and the EEPROM from EEPROM_FIRST in aligned requests of
// READ_MAX_WORDS words. With the bootloader's identity (protocol/identity_request.h), its figures
// say how far: program memory up to the bootloader's region, the EEPROM up to its size, the
// marker's bytes with it (a read gives them as erased), and the first request of the run is left
// out when the identity lists the read command. Without it, each memory is read until the
// bootloader refuses a request with an intact REFUSE_READ_ADDRESS (the bootloader's own region, or
// the end of the part's memory) or the range ends (PROGRAM_WORDS_END, EEPROM_END): one request
// more for each memory that ends before its range. Each
// word that is not erased (3FFF in program memory, an EEPROM byte FF) goes to the sink, in address
// order, an EEPROM byte as the low byte of a word whose high byte is 0. One dot for each request
// at diagnostic level 0, one "Reading" line each at level 1.
#ifndef HEXPUSH_PROTOCOL_CHIP_READING_H
#define HEXPUSH_PROTOCOL_CHIP_READING_H

#include <stdint.h>

#include "protocol/identity_request.h"

typedef void (*word_sink)(uint16_t word_address, uint8_t high, uint8_t low);

struct chip_contents {
    uint16_t program_words;  // words read, erased or not
    uint16_t eeprom_bytes;
    uint16_t program_kept;  // of them, the words handed on
    uint16_t eeprom_kept;
};

// Returns 1 with the counts in *contents and " - OK" closing the phase's line; 0 after the
// message that says why the read failed (the caller ends the run). identity: the bootloader's,
// or null when it gave none.
int read_chip(word_sink sink, chip_contents* contents, const bootloader_identity* identity);

#endif
