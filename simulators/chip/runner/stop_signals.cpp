// The signals, on a signalfd (see stop_signals.h).
#include "simulators/chip/runner/stop_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <initializer_list>

namespace chip {

stop_signals::stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
        sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    // A module's answer pipe that gpsim has closed must not end hexpush-chip.
    signal(SIGPIPE, SIG_IGN);
}

stop_signals::~stop_signals() {
    if (fd_ >= 0)
        close(fd_);
}

signal_event stop_signals::next() {
    signalfd_siginfo info;
    if (fd_ < 0 || read(fd_, &info, sizeof info) != sizeof info)
        return signal_event::none;
    return info.ssi_signo == SIGUSR1 ? signal_event::reset : signal_event::stop;
}

}  // namespace chip
