// The break on Windows: Ctrl-C, Ctrl-Break and the console window's closing reach a console
// control handler, which Windows runs on a thread of its own. The handler only notes the break
// and signals an event; the main thread acts on it at the virtual PC's next call (pending_break
// of back_end.h), puts the port back and ends the process with BREAK_EXIT_STATUS.
#ifndef HEXPUSH_PLATFORM_WIN32_BREAK_H
#define HEXPUSH_PLATFORM_WIN32_BREAK_H

#include <windows.h>

#include "platform/model/back_end.h"

// The status of a run ended by a break: 128 + SIGINT's number, as a POSIX shell shows for a
// program that SIGINT ended.
constexpr int BREAK_EXIT_STATUS = 130;

// An event that is set when a break arrives, for a wait to end on; nullptr before install.
HANDLE break_event(void);

#endif
