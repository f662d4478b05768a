// The stream that standard output becomes on the host: each system has its own call for a stream
// over functions of the program's own.
#ifndef HEXPUSH_PLATFORM_POSIX_CONSOLE_STREAM_H
#define HEXPUSH_PLATFORM_POSIX_CONSOLE_STREAM_H

#include <stdio.h>

// A write-only stream whose writes go to write_console (console.h); nullptr on failure.
FILE* open_console_stream(void);

#endif
