// The pseudo-terminal of the simulated line (see pty_line.h).
#include "simulators/chip/module/pty_line.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "platform/posix/line_speed.h"

namespace chip {

pty_line::pty_line() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0)
        return;
    const char* name = ptsname(master_);
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || name == nullptr) {
        close(master_);
        master_ = -1;
        return;
    }
    path_ = name;
    // The line starts as a port that nobody has open (the master reports a hang-up only once the
    // slave side has been closed), before the watch on opens begins.
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0)
        close(slave);
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ >= 0)
        inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE);
    // The line starts raw, as a serial device does: no echo, no line editing, no translation.
    termios t;
    if (tcgetattr(master_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
    }
}

pty_line::~pty_line() {
    if (watch_ >= 0)
        close(watch_);
    if (master_ >= 0)
        close(master_);
}

void pty_line::watch_hosts(std::vector<bool>& changes) {
    if (watch_ < 0)
        return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(watch_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((e->mask & IN_OPEN) != 0 && opened_++ == 0)
                changes.push_back(true);
            if ((e->mask & IN_CLOSE) != 0 && opened_ > 0 && --opened_ == 0)
                changes.push_back(false);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

size_t pty_line::take(uint8_t* into, size_t size) {
    if (master_ < 0)
        return 0;
    const ssize_t got = read(master_, into, size);
    return got > 0 ? static_cast<size_t>(got) : 0;
}

void pty_line::wait(double seconds) const {
    pollfd p = {master_, POLLIN, 0};
    timespec limit;
    limit.tv_sec = static_cast<time_t>(seconds);
    limit.tv_nsec = static_cast<long>((seconds - static_cast<double>(limit.tv_sec)) * 1e9);
    if (master_ < 0 || ppoll(&p, 1, &limit, nullptr) < 0)
        nanosleep(&limit, nullptr);
}

frame_format pty_line::format() const {
    frame_format f;
    termios t;
    if (master_ < 0 || tcgetattr(master_, &t) != 0)
        return f;
    f.baud = read_line_speed(master_);
    f.stop_bits = (t.c_cflag & CSTOPB) != 0 ? 2 : 1;
    return f;
}

bool pty_line::give(uint8_t byte) {
    return master_ >= 0 && write(master_, &byte, 1) == 1;
}

}  // namespace chip
