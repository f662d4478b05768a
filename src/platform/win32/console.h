// The console on Windows: standard output as the Win32 back end follows it (follow_console_output,
// end_open_console_line and console_is_terminal of back_end.h). What the program has written
// since the last pass is passed on to the real standard output; the line calls that pass
// whenever it is waited on or written to. Nothing reaches standard error before what standard
// output holds: the C library's calls that write to a stream are wrapped at the link, and a write
// to standard error first passes standard output on.
#ifndef HEXPUSH_PLATFORM_WIN32_CONSOLE_H
#define HEXPUSH_PLATFORM_WIN32_CONSOLE_H

#include "platform/model/back_end.h"

// Cheap when nothing is waiting: one look at the pipe.
void pass_on_console_output(void);

#endif
