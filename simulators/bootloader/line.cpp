// Reading and writing a line, and a terminal line's opening, holding a pty's slave, and hanging up.
#include "simulators/bootloader/line.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/posix/line_speed.h"

namespace target {

namespace {

std::string failure(const std::string& what) {
    return what + ": " + strerror(errno);
}

}  // namespace

ssize_t target_line::read(std::uint8_t* buffer, std::size_t size) {
    return ::read(fd(), buffer, size);
}

ssize_t target_line::write(const std::uint8_t* bytes, std::size_t size) {
    return ::write(fd(), bytes, size);
}

bool terminal_line::open_pty(std::string& error) {
    unique_fd master(posix_openpt(O_RDWR | O_NOCTTY));
    if (!master || grantpt(master.get()) != 0 || unlockpt(master.get()) != 0) {
        error = failure("can't open a pseudo-terminal");
        return false;
    }
    const char* slave = ptsname(master.get());
    if (slave == nullptr ||
        fcntl(master.get(), F_SETFL, fcntl(master.get(), F_GETFL) | O_NONBLOCK) != 0) {
        error = failure("can't set up the pseudo-terminal");
        return false;
    }
    path_ = slave;
    fd_ = std::move(master);
    pty_ = true;
    return hold_slave(error);
}

bool terminal_line::open_device(const std::string& path, unsigned long baud, std::string& error) {
    unique_fd device(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
    if (!device) {
        error = failure("can't open " + path);
        return false;
    }
    termios t;
    if (tcgetattr(device.get(), &t) != 0) {
        error = failure("not a serial device: " + path);
        return false;
    }
    saved_ = t;
    cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | CRTSCTS);
    t.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (apply_termios_with_speed(device.get(), t, baud) != 0) {
        tcsetattr(device.get(), TCSANOW, &saved_);
        error = failure("can't set " + path + " to " + std::to_string(baud) + " baud 8N2");
        return false;
    }
    restore_ = true;
    path_ = path;
    fd_ = std::move(device);
    return true;
}

bool terminal_line::hold_slave(std::string& error) {
    slave_ = unique_fd(::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
    if (!slave_) {
        error = failure("can't open " + path_);
        return false;
    }
    return true;
}

void terminal_line::begin_session(bool keep_going) {
    if (slave_ && keep_going)
        ioctl(slave_.get(), TIOCNXCL);
    slave_.reset();
}

void terminal_line::close() {
    slave_.reset();
    if (restore_ && fd_)
        tcsetattr(fd_.get(), TCSANOW, &saved_);
    restore_ = false;
    fd_.reset();
}

}  // namespace target
