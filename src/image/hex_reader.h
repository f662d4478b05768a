// The Intel HEX reader that fills the program image (image/word_image.h).
//
// read_hex_file turns a HEX file into word_image: one row per 14-bit program word, in the order
// in which the file holds them, never sorted or merged. Data (00) and end-of-file (01) records
// are taken; with HEX_RECORDS_INHX32 also the address records of 32-bit HEX files: an extended
// address (02, 04) of 0, the only one under which a PIC16F87x's memory lies (all of it is below
// byte 0x10000), and start addresses (03, 05), which mean nothing to the chip and are passed
// over. Fields are read by character position. A record is used only when it can be placed
// exactly: hex digits throughout, a checksum that matches, and for data an even byte count at an
// even load address; otherwise the reading stops with a message naming the line.
// The reader never reads past its line buffer and never takes a word from anything but the
// current line's own characters; a line longer than the longest record refuses the file. The
// image is never written past its last row.
//
// The file itself: a directory, an empty file and a file that ends without an end-of-file
// record are refused, each with its message; so is a file whose size or modification time was
// not the same after the reading as before it, since what was read may mix two versions.
#ifndef HEXPUSH_IMAGE_HEX_READER_H
#define HEXPUSH_IMAGE_HEX_READER_H

#include "image/word_image.h"

// The records that the reader takes besides data and end of file.
enum hex_records {
    HEX_RECORDS_PLAIN,   // none: any other type is refused
    HEX_RECORDS_INHX32,  // also the address records of 32-bit HEX files, as above
};

// Whether a reading prints why it failed: a look at a file ahead of its real reading keeps quiet.
enum hex_messages { HEX_MESSAGES_SHOWN, HEX_MESSAGES_QUIET };

// 1 when an end-of-file record was reached; 0 on any failure, after its message unless quiet.
int read_hex_file(const char* file_name, hex_records records = HEX_RECORDS_PLAIN,
                  hex_messages messages = HEX_MESSAGES_SHOWN);

// How many address records (types 02 to 05) the last reading took: more than 0 only with
// HEX_RECORDS_INHX32, for a file that needs it.
unsigned address_records_read(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_hex_reader_state(void);

#endif
