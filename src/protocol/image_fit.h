// Whether the image fits the part that the bootloader's identity describes: every word in
// program memory below the bootloader's region, in the ID words (0x2000-0x2003), at the
// configuration word, or in the data EEPROM below the download marker's bytes. A bootloader
// refuses the first frame that does not fit, after it has written the frames before it: a file
// that does not fit is therefore refused before anything is sent, naming its first word that
// does not fit (in image order) and the limit it passes.
#ifndef HEXPUSH_PROTOCOL_IMAGE_FIT_H
#define HEXPUSH_PROTOCOL_IMAGE_FIT_H

#include <stdint.h>

#include "protocol/identity_request.h"

enum misfit_kind : uint8_t {
    FITS,
    IN_REGION,     // limit: the region's first word
    PAST_PROGRAM,  // limit: program memory's last word
    NO_MEMORY,     // between the ID words, the configuration word and the EEPROM: no limit
    IN_MARKER,     // limit: the marker's first byte
    PAST_EEPROM,   // limit: the EEPROM's last byte
};

struct image_misfit {
    misfit_kind kind;
    uint16_t address;
    uint16_t limit;
};

image_misfit first_misfit(const bootloader_identity* identity);

// Where a single word address stands (FITS when it fits).
image_misfit address_misfit(uint16_t address, const bootloader_identity* identity);

// When the image does not fit: says why on standard error (console/skip_lines.h) and ends the
// run with status 1. Returns when it fits.
void refuse_misfit(const bootloader_identity* identity);

#endif
