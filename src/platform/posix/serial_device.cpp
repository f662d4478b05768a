// Opening, configuring and giving back the host's serial device.
#include "platform/posix/serial_device.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/line_speed.h"
#include "platform/posix/low_latency.h"

namespace {

// The terminal open on fd is the one this program runs on: the session's controlling terminal
// (however it was named, /dev/tty included), or the terminal on standard input, output or error.
bool is_own_terminal(int fd) {
    pid_t session = getsid(0);
    if (session >= 0 && tcgetsid(fd) == session)
        return true;
    struct stat device;
    if (fstat(fd, &device) != 0)
        return false;
    for (int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        struct stat st;
        if (isatty(standard) && fstat(standard, &st) == 0 && st.st_dev == device.st_dev &&
            st.st_ino == device.st_ino)
            return true;
    }
    return false;
}

}  // namespace

line_open_status serial_device::open(const std::string& path) {
    path_ = path;
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY ? line_open_status::in_use : line_open_status::cannot_open;
    if (!isatty(fd)) {
        ::close(fd);
        return line_open_status::not_a_serial_port;
    }
    if (is_own_terminal(fd)) {
        ::close(fd);
        return line_open_status::own_terminal;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        errno = e;
        return e == EWOULDBLOCK ? line_open_status::in_use : line_open_status::cannot_open;
    }
    if (tcgetattr(fd, &saved_) != 0) {
        int e = errno;
        ::close(fd);
        errno = e;
        return line_open_status::not_a_serial_port;
    }
    fd_ = fd;
    saved_valid_ = true;
    (void)ioctl(fd_, TIOCEXCL);
    int lines = 0;
    has_modem_lines_ = ioctl(fd_, TIOCMGET, &lines) == 0;
    saved_serial_flags_ = ask_low_latency(fd_);

    struct termios raw = saved_;
    cfmakeraw(&raw);
    raw.c_iflag &= ~(IXON | IXOFF | IXANY);
    raw.c_cflag &= ~CRTSCTS;
    raw.c_cflag |= CLOCAL | CREAD;
    // With VMIN 0 a read of an empty line gives 0, which could not be told from a hang-up;
    // with VMIN 1 and O_NONBLOCK it gives EAGAIN, and 0 means the line is gone.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSANOW, &raw) != 0) {
        int e = errno;
        release();
        errno = e;
        return line_open_status::cannot_open;
    }
    // Bytes that reached the device before the run are no more the program's than those a
    // UART would have overrun; the line starts empty, as a UART just programmed does.
    (void)tcflush(fd_, TCIFLUSH);
    return line_open_status::opened;
}

bool serial_device::apply(const line_settings& s) {
    if (fd_ < 0 || lost_)
        return true;
    struct termios t;
    if (tcgetattr(fd_, &t) != 0)
        return false;
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= sizes[s.data_bits - 5];
    if (s.stop_bits == 2)
        t.c_cflag |= CSTOPB;
    if (s.parity != 'N')
        t.c_cflag |= PARENB;
    if (s.parity == 'O' || s.parity == 'M')
        t.c_cflag |= PARODD;
    // Mark and space parity have no portable setting; they go out as odd and even.
    return apply_termios_with_speed(fd_, t, s.baud) == 0;
}

void serial_device::set_modem_lines(bool dtr, bool rts) {
    if (fd_ < 0 || lost_ || !has_modem_lines_)
        return;
    int set = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
    int clear = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
    if (set)
        (void)ioctl(fd_, TIOCMBIS, &set);
    if (clear)
        (void)ioctl(fd_, TIOCMBIC, &clear);
}

size_t serial_device::read_some(uint8_t* data, size_t length) {
    if (fd_ < 0 || lost_ || length == 0)
        return 0;
    for (;;) {
        ssize_t n = ::read(fd_, data, length);
        if (n > 0)
            return static_cast<size_t>(n);
        if (n == 0) {
            mark_lost(0);  // end of file on a terminal: the line hung up
            return 0;
        }
        if (!retry_after_failure())
            return 0;
    }
}

long serial_device::write_some(const uint8_t* data, size_t length) {
    if (fd_ < 0 || lost_)
        return static_cast<long>(length);
    for (;;) {
        ssize_t n = ::write(fd_, data, length);
        if (n >= 0)
            return n;
        if (!retry_after_failure())
            return 0;
    }
}

bool serial_device::retry_after_failure() {
    int error = errno;
    if (error == EINTR)
        return true;
    if (error == EAGAIN || error == EWOULDBLOCK)
        return false;
    // A pseudo-terminal whose far end closed gives EIO for a short while before its hang-up is
    // complete; the device then already reports POLLHUP, and it is the same hang-up as the end of
    // file that a read gives afterwards.
    if (error == EIO) {
        struct pollfd p = {fd_, 0, 0};
        if (poll(&p, 1, 0) > 0 && (p.revents & POLLHUP))
            error = 0;
    }
    mark_lost(error);
    return false;
}

void serial_device::drain() {
    if (fd_ >= 0 && !lost_)
        (void)tcdrain(fd_);
}

void serial_device::discard_output() {
    if (fd_ >= 0 && !lost_)
        (void)tcflush(fd_, TCOFLUSH);
}

void serial_device::release() {
    if (fd_ < 0)
        return;
    if (!lost_) {
        if (saved_serial_flags_ >= 0)
            restore_low_latency(fd_, saved_serial_flags_);
        if (saved_valid_)
            (void)tcsetattr(fd_, TCSANOW, &saved_);
        // Bytes that arrive once the saved settings are back would be echoed to the far end if
        // those settings have ECHO on; what is queued is dropped and the device closed at once.
        (void)tcflush(fd_, TCIFLUSH);
        (void)ioctl(fd_, TIOCNXCL);
    }
    (void)flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}
