// The break on POSIX: SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (standard output piped to a
// reader that has gone) are only noted when they arrive (the handler writes to a pipe and stores
// the signal number); the virtual PC acts on them at its next call. pending_break is the back
// end's (back_end.h).
#ifndef HEXPUSH_PLATFORM_POSIX_BREAK_SIGNALS_H
#define HEXPUSH_PLATFORM_POSIX_BREAK_SIGNALS_H

#include "platform/model/back_end.h"

void install_break_signals(void);
// A descriptor that becomes readable when a break signal arrives, for poll(); -1 before install.
int break_wake_fd(void);
// Ends the process by signal, with its default action.
[[noreturn]] void end_by_signal(int signal_number);

#endif
