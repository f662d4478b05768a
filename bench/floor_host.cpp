// bench-floor-host DEVICE BAUD: the least a host can do to download the benchmark image, the
// yardstick that hexpush's own cost is measured against. It opens the device, sets it raw 8N2 at
// BAUD, sends the sync until the bootloader answers, then for each block writes the whole frame
// in one write() and waits for each of the two replies with one poll() and one read(), and ends
// with the run command. The frames are the bytes hexpush sends for the same image: 512 blocks of
// 16 words, each frame E3, the word address high and low, the count 20, the sum of the data
// bytes, then each word high byte first. Nothing is printed unless the download fails (status 1;
// 2 for a wrong command line).
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench_image.h"
#include "protocol/codes.h"

namespace {

// The host's codes are the program's own (protocol/codes.h): the floor speaks as hexpush does.
// The two commands that go out alone, as bytes to write.
constexpr std::uint8_t SYNC_COMMAND = CMD_SYNC;
constexpr std::uint8_t RUN_COMMAND = CMD_RUN;

constexpr unsigned BLOCK_WORDS = 16;
constexpr int SYNC_WAIT_MS = 110;     // as long as hexpush's two timer ticks after a sync
constexpr int REPLY_WAIT_MS = 10000;  // a target that has not answered by then never will

// The frames of the whole image, one after the other, FRAME_BYTES each.
constexpr unsigned FRAME_BYTES = 5 + 2 * BLOCK_WORDS;

std::vector<std::uint8_t> image_frames() {
    std::vector<std::uint8_t> frames;
    frames.reserve(bench::IMAGE_WORDS / BLOCK_WORDS * FRAME_BYTES);
    for (unsigned first = 0; first < bench::IMAGE_WORDS; first += BLOCK_WORDS) {
        frames.push_back(CMD_WRITE);
        frames.push_back(static_cast<std::uint8_t>(first >> 8));
        frames.push_back(static_cast<std::uint8_t>(first & 0xFF));
        frames.push_back(static_cast<std::uint8_t>(2 * BLOCK_WORDS));
        const std::size_t checksum_at = frames.size();
        frames.push_back(0);
        unsigned sum = 0;
        for (unsigned a = first; a < first + BLOCK_WORDS; a++) {
            const std::uint16_t word = bench::image_word(a);
            frames.push_back(static_cast<std::uint8_t>(word >> 8));
            frames.push_back(static_cast<std::uint8_t>(word & 0xFF));
            sum += (word >> 8) + (word & 0xFF);
        }
        frames[checksum_at] = static_cast<std::uint8_t>(sum & 0xFF);
    }
    return frames;
}

class Device {
  public:
    explicit Device(int fd) : fd_(fd) {}
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

bool speed_constant(unsigned long baud, speed_t& speed) {
    static const std::array<std::pair<unsigned long, speed_t>, 8> speeds{{{1200, B1200},
                                                                          {2400, B2400},
                                                                          {4800, B4800},
                                                                          {9600, B9600},
                                                                          {19200, B19200},
                                                                          {38400, B38400},
                                                                          {57600, B57600},
                                                                          {115200, B115200}}};
    for (const auto& [rate, constant] : speeds) {
        if (rate == baud) {
            speed = constant;
            return true;
        }
    }
    return false;
}

bool set_raw_8n2(int fd, speed_t speed) {
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cflag &= ~(CRTSCTS | PARENB);
    t.c_cflag |= CSTOPB | CLOCAL | CREAD;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (cfsetspeed(&t, speed) != 0 || tcsetattr(fd, TCSANOW, &t) != 0)
        return false;
    return tcflush(fd, TCIFLUSH) == 0;
}

bool write_all(int fd, const std::uint8_t* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// One poll() and one read() of one byte. 1 when a byte came, 0 when none came in timeout_ms, -1
// on a failure or a hang-up.
int receive(int fd, int timeout_ms, std::uint8_t& byte) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeout_ms);
    if (ready == 0)
        return 0;
    if (ready < 0 || (p.revents & POLLIN) == 0)
        return -1;
    return ::read(fd, &byte, 1) == 1 ? 1 : -1;
}

bool fail(const char* what) {
    std::fprintf(stderr, "bench-floor-host: %s\n", what);
    return false;
}

bool expect_reply(int fd, std::uint8_t expected, const char* what) {
    std::uint8_t byte = 0;
    const int got = receive(fd, REPLY_WAIT_MS, byte);
    if (got == 1 && byte == expected)
        return true;
    if (got == 1)
        std::fprintf(stderr, "bench-floor-host: %s: %02X where %02X was due\n", what, byte,
                     expected);
    else
        std::fprintf(stderr, "bench-floor-host: %s: %s\n", what,
                     got == 0 ? "no reply" : "the line failed");
    return false;
}

bool download(int fd) {
    const std::vector<std::uint8_t> frames = image_frames();
    for (;;) {
        if (!write_all(fd, &SYNC_COMMAND, 1))
            return fail("the sync could not be sent");
        std::uint8_t byte = 0;
        const int got = receive(fd, SYNC_WAIT_MS, byte);
        if (got < 0)
            return fail("the line failed during the search");
        if (got == 1 && byte == REPLY_SYNC)
            break;
    }
    for (std::size_t at = 0; at < frames.size(); at += FRAME_BYTES) {
        if (!write_all(fd, frames.data() + at, FRAME_BYTES))
            return fail("a frame could not be sent");
        if (!expect_reply(fd, REPLY_DATA_OK, "first reply") ||
            !expect_reply(fd, REPLY_DONE, "second reply"))
            return false;
    }
    if (!write_all(fd, &RUN_COMMAND, 1))
        return fail("the run command could not be sent");
    return expect_reply(fd, REPLY_DONE, "reply to the run command");
}

}  // namespace

int main(int argc, char** argv) {
    speed_t speed;
    if (argc != 3 || !speed_constant(std::strtoul(argv[2], nullptr, 10), speed)) {
        std::fprintf(stderr, "Usage: bench-floor-host DEVICE BAUD (1200 to 115200)\n");
        return 2;
    }
    Device device(::open(argv[1], O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (device.fd() < 0) {
        std::fprintf(stderr, "bench-floor-host: can't open %s: %s\n", argv[1],
                     std::strerror(errno));
        return 1;
    }
    if (!set_raw_8n2(device.fd(), speed)) {
        std::fprintf(stderr, "bench-floor-host: can't set %s raw 8N2: %s\n", argv[1],
                     std::strerror(errno));
        return 1;
    }
    return download(device.fd()) ? 0 : 1;
}
