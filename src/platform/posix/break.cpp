// The break on POSIX (see break.h): noting break signals safely and ending the process by one.
#include "platform/posix/break.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t break_signal;
int wake_pipe[2] = {-1, -1};

void note_break(int signal_number) {
    if (break_signal == 0)
        break_signal = signal_number;
    if (wake_pipe[1] >= 0) {
        char c = 0;
        ssize_t ignored = write(wake_pipe[1], &c, 1);  // async-signal-safe; a full pipe is fine
        (void)ignored;
    }
}

}  // namespace

void install_break_handler(void) {
    if (wake_pipe[0] < 0 && pipe(wake_pipe) == 0) {
        for (int fd : wake_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction action = {};
    action.sa_handler = note_break;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        sigaction(s, &action, nullptr);
}

int pending_break(void) {
    return break_signal;
}

int break_wake_fd(void) {
    return wake_pipe[0];
}

void end_by_break(int signal_number) {
    signal(signal_number, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);  // not reached unless the default action is to continue
}
