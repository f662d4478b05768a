// The program image and the Intel HEX reader that fills it.
//
// read_hex_file turns a HEX file into word_image: one row per 14-bit program word, in the order
// in which the file holds them, never sorted or merged. Only data (00) and end-of-file (01)
// records are taken; fields are read by character position. A data record is stored only when
// it can be placed exactly: hex digits throughout, an even byte count at an even load address,
// and a checksum that matches; otherwise the reading stops with a message naming the line.
// The reader never reads past its line buffer and never takes a word from anything but the
// current line's own characters; the image is never written past its last row.
#ifndef HEXPUSH_IMAGE_HEX_READER_H
#define HEXPUSH_IMAGE_HEX_READER_H

#include <stdint.h>

enum { MAX_WORDS = 8192 };

struct word_record {
    uint16_t word_address;
    uint8_t high;  // bits 13..8 of the program word, 0x00 to 0x3F
    uint8_t low;
};

extern word_record word_image[MAX_WORDS];
extern uint16_t word_count;

// 1 when an end-of-file record was reached; 0 on any failure, after its message if it has one.
int read_hex_file(const char* file_name);

#endif
