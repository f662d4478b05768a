// --read=FILE: the chip's memory saved as a HEX file that replaces FILE only once it is complete.
//
// The HEX text goes first into a file beside FILE, in the same folder: FILE with its extension
// (if any) changed to ".$$$" (".$$~" when FILE's own is ".$$$"), a name that MS-DOS takes too.
// Only when the read and the writing are complete does that file replace FILE, in one step on a
// host; until then FILE is left as it was, and every ending before it (a failed read, a write
// error, a break, a lost line) removes the file beside. When the replacing itself fails, the
// complete file beside stays, and a message names it.
#ifndef HEXPUSH_DRIVER_READ_FILE_H
#define HEXPUSH_DRIVER_READ_FILE_H

#include <stddef.h>

#include "protocol/identity_request.h"

// Before the port is opened: creates the file beside path, so that a folder that takes no file
// ends the run at once, after "Can't write ...". Ends the run with status 1 on failure.
void open_read_file(const char* path);

// After the search and the identity: reads the chip into the file (protocol/chip_reading.h, as
// far as the identity says, or null without one), puts it in FILE's place and says what it
// holds: "Saved N program words and M EEPROM bytes to FILE". Returns only on success; otherwise
// ends the run with status 1.
void save_chip_to_read_file(const bootloader_identity* identity);

// The name of the file beside path into buffer; 0 when it does not fit.
int name_beside(const char* path, char* buffer, size_t size);

// Puts the module's state back to its start, as a fresh run finds it (for the tests).
void reset_read_file_state(void);

#endif
