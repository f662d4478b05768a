// The break on the host: SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (standard output piped to a
// reader that has gone) are only noted when they arrive (the handler writes to a pipe and stores
// the signal number); the virtual PC acts on them at its next call.
#ifndef HEXPUSH_PLATFORM_HOST_BREAK_SIGNALS_H
#define HEXPUSH_PLATFORM_HOST_BREAK_SIGNALS_H

void install_break_signals(void);
// The signal that asked for a break, or 0.
int pending_break(void);
// A descriptor that becomes readable when a break signal arrives, for poll(); -1 before install.
int break_wake_fd(void);
// Ends the process by signal, with its default action.
[[noreturn]] void end_by_signal(int signal_number);

#endif
