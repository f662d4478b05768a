// Whether the words of the image fit each part that the bootloader firmware serves, for --check.
// The parts are the rows of firmware/parts.def and the bootloader's region and download marker
// lie where firmware/memory_map.inc puts them, the one home of both; a program fits a part when
// the firmware would take every word of it: program words below the bootloader's region
// (BOOT_START), data EEPROM bytes below the marker's two bytes at its top, and nothing where the
// part has no memory. The ID and configuration words fit every part (they are taken and not
// written). The counts come from the image's index (image/word_index.h), which must be current.
#ifndef HEXPUSH_DRIVER_PART_FIT_H
#define HEXPUSH_DRIVER_PART_FIT_H

#include <stdint.h>

struct part_row {
    const char* name;       // as the parts table spells it: "16f877a"
    uint16_t flash_words;   // program memory 0x0000 up to flash_words - 1
    uint16_t eeprom_bytes;  // data EEPROM bytes 0 up to eeprom_bytes - 1
};

extern const part_row PART_ROWS[];
extern const int PART_COUNT;

// The words that keep a program from a part, by reason.
struct part_misfit {
    unsigned in_bootloader;   // program words in the bootloader's region
    unsigned past_flash;      // program words above the part's program memory
    unsigned in_marker;       // EEPROM bytes on the download marker's two bytes
    unsigned past_eeprom;     // EEPROM bytes above the part's data EEPROM
    unsigned without_memory;  // words where no part has memory (0x2004-0x2006, 0x2008-0x20FF,
                              // 0x2200 and up)
};

// The first word of the part's bootloader region, and its first EEPROM marker byte.
uint16_t bootloader_start(const part_row& part);
uint16_t marker_start(const part_row& part);

// The misfits of the image on part; 1 when there are none.
int fit_on_part(const part_row& part, part_misfit* misfit);

#endif
