// The break on POSIX: SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (standard output piped to a
// reader that has gone) are only noted when they arrive (the handler writes to a pipe and stores
// the signal number); the virtual PC acts on them at its next call. install_break_handler,
// pending_break and end_by_break are the back end's (back_end.h); the process then ends by that
// signal, with its default action.
#ifndef HEXPUSH_PLATFORM_POSIX_BREAK_H
#define HEXPUSH_PLATFORM_POSIX_BREAK_H

#include "platform/model/back_end.h"

// A descriptor that becomes readable when a break signal arrives, for poll(); -1 before install.
int break_wake_fd(void);

#endif
