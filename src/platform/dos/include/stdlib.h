// The DOS runtime's <stdlib.h>: the process exit and the environment. There is no heap.
#ifndef HEXPUSH_DOS_STDLIB_H
#define HEXPUSH_DOS_STDLIB_H

#include <stddef.h>

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

extern "C" {

// Writes out what the output streams hold, closes every open file and ends the process with
// the low 8 bits of status as its return code (INT 21h function 4Ch).
[[noreturn]] void exit(int status);

enum { GETENV_VALUE_LIMIT = 511 };

// The value of the environment variable name (the name compared exactly, case included), or null
// when there is none. The value is a copy that the next call overwrites, cut to its first
// GETENV_VALUE_LIMIT characters when it is longer.
char* getenv(const char* name);
}

#endif
