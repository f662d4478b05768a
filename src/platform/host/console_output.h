// Standard output as the host layer follows it. Once the port is attached, the program's standard
// output goes through a stream of this module that writes to the same descriptor, with the same
// 1024-character line buffer, and notes whether the last character that reached the descriptor
// ended a line. A message of the host's own can then start on a line of its own when the
// program's row (a search's or a write's dots) is still open.
#ifndef HEXPUSH_PLATFORM_HOST_CONSOLE_OUTPUT_H
#define HEXPUSH_PLATFORM_HOST_CONSOLE_OUTPUT_H

#include <stddef.h>

// Takes standard output over; what it held is written first. Safe to call more than once.
void follow_console_output(void);
// Flushes standard output and, when the program's last character on it was not a line feed,
// ends that line there.
void end_open_console_line(void);

// For the per-OS stream: writes length bytes to the descriptor behind standard output. Gives how
// many were written, or -1 with errno set.
long write_console(const char* data, size_t length);

#endif
