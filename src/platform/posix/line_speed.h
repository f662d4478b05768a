// Setting a terminal device to any line speed, the rates that termios has no constant for
// included. Kept alone because the calls that do it fight the system headers.
#ifndef HEXPUSH_PLATFORM_POSIX_LINE_SPEED_H
#define HEXPUSH_PLATFORM_POSIX_LINE_SPEED_H

#include <termios.h>

// Applies settings to fd with the speed baud, in and out. Returns 0, or -1 with errno set.
int apply_termios_with_speed(int fd, const struct termios& settings, unsigned long baud);

// The output speed that fd is set to now, in baud; 0 when it cannot be told.
unsigned long read_line_speed(int fd);

#endif
