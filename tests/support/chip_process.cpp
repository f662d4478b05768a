// hexpush-chip for the tests (see chip_process.h).
#include "tests/support/chip_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/line_speed.h"
#include "simulators/common/event_log.h"
#include "simulators/common/monotonic_seconds.h"

namespace {

// Generous: hexpush-chip shows its line some 15 ms after its start, also beside six runs of the
// zero-brick proof. The limit only keeps a chip that never comes up from hanging the run, and
// outlasts hexpush-chip's own wait for gpsim (30 s, simulators/chip/runner/main.cpp), so that a
// gpsim that does not come up is told by hexpush-chip, with gpsim's output, not by this limit.
constexpr double START_SECONDS = 40.0;

}  // namespace

chip_process::chip_process(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"--log=" + folder_.file("log"),
                                     "--dump=" + folder_.file("dump.hex")};
    args.insert(args.end(), options.begin(), options.end());
    process_ = std::make_unique<child_process>(HEXPUSH_CHIP_PROGRAM, args);
    if (!process_->wait_for_output("\n", START_SECONDS))
        return;
    line_ = process_->out().substr(0, process_->out().find('\n'));
}

chip_process::~chip_process() {
    process_.reset();  // ends the chip and its gpsim before the folder goes
}

bool chip_process::reset(double seconds) {
    process_->signal(SIGUSR1);
    return process_->wait_for_output("\nreset " + std::to_string(++resets_) + "\n", seconds);
}

bool chip_process::stop(int signal_number, double seconds) {
    process_->signal(signal_number);
    return finish(seconds);
}

bool chip_process::finish(double seconds) {
    return process_->wait(seconds) && process_->exited() && process_->exit_status() == 0;
}

std::vector<std::string> chip_process::log() const {
    return event_log_lines(folder_.file("log"));
}

std::vector<std::string> chip_process::events(const std::string& kind) const {
    return events_of_kind(log(), kind);
}

bool chip_process::wait_for_events(const std::string& kind, size_t count, double seconds) const {
    const double end = monotonic_seconds() + seconds;
    for (;;) {
        if (events(kind).size() >= count)
            return true;
        if (monotonic_seconds() >= end)
            return false;
        usleep(10000);
    }
}

std::vector<uint8_t> chip_process::bytes_of(const std::string& kind) const {
    return event_bytes(events(kind));
}

std::vector<uint8_t> chip_process::received() const {
    return bytes_of("rx");
}

std::vector<uint8_t> chip_process::sent() const {
    return bytes_of("tx");
}

word_map chip_process::memory() const {
    return hex_file_words(folder_.file("dump.hex"));
}

std::string chip_process::account() const {
    std::string text = "hexpush-chip's log:\n";
    const std::vector<std::string> lines = log();
    // The last lines tell most; a streaming chip's log can be long.
    for (size_t i = lines.size() > 200 ? lines.size() - 200 : 0; i < lines.size(); i++)
        text += lines[i] + "\n";
    text += "its output:\n" + process_->out() + process_->err();
    if (!process_->has_ended())
        return text + "(it is still running)\n";
    if (process_->end_signal() != 0)
        return text + "(signal " + std::to_string(process_->end_signal()) + " ended it)\n";
    return text + "(it exited with status " + std::to_string(process_->exit_status()) + ")\n";
}

chip_host::chip_host(const std::string& path, unsigned long baud, unsigned stop_bits) {
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return;
    termios t;
    tcgetattr(fd_, &t);
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    if (stop_bits == 2)
        t.c_cflag |= CSTOPB;
    else
        t.c_cflag &= ~CSTOPB;
    if (apply_termios_with_speed(fd_, t, baud) != 0) {
        close_line();
        return;
    }
    // What an earlier host left unread is dropped, as hexpush does when it opens its port.
    tcflush(fd_, TCIFLUSH);
}

chip_host::~chip_host() {
    close_line();
}

void chip_host::close_line() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

void chip_host::send(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else {
            pollfd p = {fd_, POLLOUT, 0};
            poll(&p, 1, 100);
        }
    }
}

std::vector<uint8_t> chip_host::receive(size_t count, double seconds) {
    std::vector<uint8_t> bytes;
    const double end = monotonic_seconds() + seconds;
    while (fd_ >= 0 && bytes.size() < count) {
        const double left = end - monotonic_seconds();
        if (left <= 0)
            break;
        pollfd p = {fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0)
            continue;
        uint8_t buffer[256];
        const size_t want = std::min(sizeof buffer, count - bytes.size());
        const ssize_t n = read(fd_, buffer, want);
        if (n > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

std::vector<uint8_t> chip_host::drain(double quiet, double seconds) {
    std::vector<uint8_t> bytes;
    const double end = monotonic_seconds() + seconds;
    while (fd_ >= 0 && monotonic_seconds() < end) {
        const std::vector<uint8_t> more = receive(4096, quiet);
        if (more.empty())
            break;
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}
