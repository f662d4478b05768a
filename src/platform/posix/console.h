// The console on POSIX: standard output as the back end follows it (follow_console_output,
// end_open_console_line and console_is_terminal of back_end.h). Once the port is attached, the
// program's standard output goes through a stream of this module that writes to the same
// descriptor, with the same 1024-character line buffer, and notes whether the last character
// that reached the descriptor ended a line. A message of the host's own can then start on a line
// of its own when the program's row (a search's or a write's dots) is still open.
#ifndef HEXPUSH_PLATFORM_POSIX_CONSOLE_H
#define HEXPUSH_PLATFORM_POSIX_CONSOLE_H

#include <stddef.h>

#include "platform/model/back_end.h"

// For the per-OS stream: writes length bytes to the descriptor behind standard output. Gives how
// many were written, or -1 with errno set.
long write_console(const char* data, size_t length);

#endif
