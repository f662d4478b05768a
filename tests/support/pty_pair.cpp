// Pseudo-terminal pairs for tests (see pty_pair.h).
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "platform/posix/line_speed.h"

pty_pair::pty_pair() {
    // Close-on-exec: a child that inherited the master would keep the line from hanging up.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // On failure the slave is not opened; a master already open is left to the destructor.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        return;
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    slave_path_ = ptsname(master_);
    // Holding the slave open keeps the line up when the program under test closes its own end, and
    // lets settings() and speed() read the line afterwards.
    slave_keeper_ = open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

pty_pair::~pty_pair() {
    if (slave_keeper_ >= 0)
        close(slave_keeper_);
    close_master();
}

struct termios pty_pair::settings() const {
    struct termios t = {};
    tcgetattr(slave_keeper_, &t);
    return t;
}

unsigned long pty_pair::speed() const {
    return read_line_speed(slave_keeper_);
}

void pty_pair::send(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from done; an error ends it
        // silently.
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

// The time limit covers the whole call, not each byte; on a timeout or a read error the result is
// shorter than count.
std::vector<uint8_t> pty_pair::receive(size_t count, double seconds) {
    std::vector<uint8_t> got;
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (got.size() < count) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        double spent = (now.tv_sec - start.tv_sec) + (now.tv_nsec - start.tv_nsec) / 1e9;
        if (spent >= seconds)
            break;
        struct pollfd p = {master_, POLLIN, 0};
        // The added millisecond keeps a remainder such as 0.4 ms from becoming a poll of 0, which
        // would spin until the deadline.
        if (poll(&p, 1, static_cast<int>((seconds - spent) * 1000) + 1) <= 0)
            continue;
        uint8_t buffer[256];
        // Never reads beyond count, so further bytes stay for the next call.
        ssize_t n = read(master_, buffer, std::min(sizeof buffer, count - got.size()));
        if (n <= 0)
            break;
        got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

void pty_pair::close_master() {
    if (master_ >= 0)
        close(master_);
    // Lets a test hang up early: the destructor's later call then finds nothing to close.
    master_ = -1;
}

void pty_pair::hold_output(bool held) {
    tcflow(slave_keeper_, held ? TCOOFF : TCOON);
}
