// Standard output as the Win32 back end follows it (console.cpp): what the program has written
// since the last call is passed on to the real standard output.
#ifndef HEXPUSH_PLATFORM_WIN32_CONSOLE_PIPE_H
#define HEXPUSH_PLATFORM_WIN32_CONSOLE_PIPE_H

// Cheap when nothing is waiting: one look at the pipe.
void pass_on_console_output(void);

#endif
