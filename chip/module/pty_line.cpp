// The pseudo-terminal of the simulated line (see pty_line.h).
#include "chip/module/pty_line.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "platform/host/line_speed.h"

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
    // The master reports a hang-up only once the slave side has been closed: open and close it
    // once, so that "no host" reads the same before the first host as after the last.
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0)
        close(slave);
    // The line starts raw, as a serial device does: no echo, no line editing, no translation.
    termios t;
    if (tcgetattr(master_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
    }
}

pty_line::~pty_line() {
    if (master_ >= 0)
        close(master_);
}

bool pty_line::host_attached() const {
    if (master_ < 0)
        return false;
    pollfd p = {master_, POLLIN, 0};
    if (poll(&p, 1, 0) < 0)
        return false;
    return (p.revents & POLLHUP) == 0;
}

size_t pty_line::take(uint8_t* into, size_t size) {
    if (master_ < 0)
        return 0;
    const ssize_t got = read(master_, into, size);
    return got > 0 ? static_cast<size_t>(got) : 0;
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
    if (!host_attached())
        return false;
    return write(master_, &byte, 1) == 1;
}

}  // namespace chip
