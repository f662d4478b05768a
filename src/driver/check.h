// --check FILE: what a HEX file holds, read without any port, on standard output: whether it needs
// --inhx32, its program memory, ID words, configuration word and data EEPROM in runs of addresses,
// the configuration word decoded, any words where the chip has no memory, and which parts it fits.
// The file is read as --inhx32 reads it, so that a file with address records is described too.
#ifndef HEXPUSH_DRIVER_CHECK_H
#define HEXPUSH_DRIVER_CHECK_H

// Reads file_name and prints the report: 1, or 0 after the reader's message for a file that it
// refuses.
int check_hex_file(const char* file_name);

#endif
