// The verify phase of --verify: after the last block and before the start command, every word of
// the image is read back from the chip (protocol/read_request.h) and compared with what was sent.
//
// The words are read in runs of up to READ_MAX_WORDS rows at consecutive addresses, in image
// order (one dot each at diagnostic level 0, one "Reading" line each at level 1), so that a full
// image takes half as many requests as it took blocks: each one costs a turn-around of the line,
// which on a USB adapter is its latency. Left out are the ID words and the configuration word
// (ID_WORDS_FIRST to CONFIG_WORD), which a bootloader cannot write, and every word that a later
// row of the image sends to the same address again: the later one is what the chip holds.
// A program word is compared by its 14 bits, an EEPROM word (EEPROM_FIRST and up) by its low
// byte, the only one the chip keeps. All words are read before the verdict, so that it counts
// every difference: " - OK, N words verified", or one line naming how many differ and the first
// of them, after which the run ends with status 1, as it does when a read fails.
#ifndef HEXPUSH_PROTOCOL_VERIFY_H
#define HEXPUSH_PROTOCOL_VERIFY_H

#include <stdint.h>

void verify_image(void);

// The steps of a verify, for one that reads only part of the image (protocol/checksum_verify.h):
// the counts start from 0 and the image's repeated addresses are marked; the rows from first_row
// up to end_row that are verified at all (none of the ID words and the configuration word, none
// that a later row supersedes) are read back and compared, or taken as verified without a read,
// or counted; and the verdict, which ends the run with status 1 after a difference.
void verify_count_begins(void);
void verify_rows_by_reads(uint16_t first_row, uint16_t end_row);
void note_rows_verified(uint16_t first_row, uint16_t end_row);
uint16_t count_rows_verified(uint16_t first_row, uint16_t end_row);
void verify_verdict(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_verify_state(void);

#endif
