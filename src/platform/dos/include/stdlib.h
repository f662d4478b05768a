// The DOS runtime's <stdlib.h>: the process exit. There is no heap.
#ifndef HEXPUSH_DOS_STDLIB_H
#define HEXPUSH_DOS_STDLIB_H

#include <stddef.h>

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

extern "C" {

// Writes out what the output streams hold, closes every open file and ends the process with
// the low 8 bits of status as its return code (INT 21h function 4Ch).
[[noreturn]] void exit(int status);
}

#endif
