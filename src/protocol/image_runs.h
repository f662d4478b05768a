// The runs of --skip-unchanged: the image cut into ranges that one checksum each compares with
// the chip, so that only the frames of the runs that differ are sent.
//
// A run starts with the next row not yet in one and takes each following row while it has fewer
// than RUN_WORDS rows and the row's address is exactly one more than the previous row's: a
// contiguous range of the image, cut every RUN_WORDS words. RUN_WORDS is a whole number of
// blocks (BLOCK_BYTES), so a run's blocks are the very blocks that the whole image goes out in
// (protocol/block.h), and a run never splits one. 256 words balance the cost of a checksum
// request against the cost of sending a run again: docs/performance.md, "Sending only what
// changed", works it out with the line model.
//
// A run is compared only when a checksum can prove that the chip holds it: all its words lie in
// program memory below the bootloader's region or in the data EEPROM below the marker (the
// identity's figures), and no address of it is sent by another row of the image as well
// (protocol/repeated_words.h, marked first). Any other run (the ID words, the configuration
// word, a repeated address) is always sent.
#ifndef HEXPUSH_PROTOCOL_IMAGE_RUNS_H
#define HEXPUSH_PROTOCOL_IMAGE_RUNS_H

#include <stdint.h>

#include "protocol/checksum_request.h"
#include "protocol/codes.h"
#include "protocol/identity_request.h"

enum { RUN_WORDS = 256 };
static_assert(RUN_WORDS % (BLOCK_BYTES / 2) == 0, "a run is a whole number of blocks");
static_assert(static_cast<int>(RUN_WORDS) <= static_cast<int>(CHECKSUM_MAX_WORDS),
              "one checksum takes a run");

struct image_run {
    uint16_t first_row;
    uint16_t end_row;  // the row after its last
    uint16_t first_address;
    uint16_t words;
};

// Gathers the run that starts at row first of the image into *run; returns the row after it.
uint16_t form_run(uint16_t first, image_run* run);

// The word that the chip holds at the row's address once the row is written, as a read or a
// checksum gives it: a program word's 14 bits, an EEPROM word's low byte.
uint16_t chip_word(uint16_t row);

// The words that a chip holding the run gives for it, in address order: chip_word of each row,
// in a buffer that the next call fills again.
const uint16_t* run_words(const image_run* run);

// Whether a checksum can prove that the chip holds the run (above).
int run_comparable(const image_run* run, const bootloader_identity* identity);

#endif
