// Writing words as an Intel HEX file that the reader (image/hex_reader.h) takes back: data
// records (type 00) and the end-of-file record (01), nothing else, as PIC assemblers write them.
//
// Each word goes at byte address twice its word address, low byte first. A record holds up to 8
// words of consecutive addresses and never crosses a 16-byte boundary, so a gap, a step back or
// such a boundary starts the next one. Hex digits are upper case; each line ends with "\n", which
// a text stream writes as the system's line end. Word addresses must be below 0x8000.
#ifndef HEXPUSH_IMAGE_HEX_WRITER_H
#define HEXPUSH_IMAGE_HEX_WRITER_H

#include <stdint.h>
#include <stdio.h>

// Starts a file on stream, which stays the caller's to close.
void hex_write_begin(FILE* stream);
void hex_write_word(uint16_t word_address, uint8_t high, uint8_t low);
// Writes the last data record and the end-of-file record. Returns 1 when every character went to
// the stream without an error; 0 otherwise.
int hex_write_end(void);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_hex_writer_state(void);

#endif
