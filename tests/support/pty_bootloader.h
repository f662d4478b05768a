// The far end of a pseudo-terminal line (tests/support/pty_pair.h) played by the test as the
// bootloader of the worked example, up to the phase in which a test breaks into the run; and
// the comparison of a line's settings with the ones it had before the run.
#ifndef HEXPUSH_TESTS_SUPPORT_PTY_BOOTLOADER_H
#define HEXPUSH_TESTS_SUPPORT_PTY_BOOTLOADER_H

#include <string.h>
#include <termios.h>

#include <vector>

#include "tests/support/pty_pair.h"

enum class phase { search, block_reply, run_reply };

inline bool same_settings(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// The far end of the line as the bootloader: bytes taken one at a time, further syncs ignored.
class bootloader_end {
  public:
    explicit bootloader_end(pty_pair& line) : line_(line) {}

    // The next byte that is not a sync; false when none comes.
    bool next(uint8_t* b) {
        for (;;) {
            std::vector<uint8_t> got = line_.receive(1, 5.0);
            if (got.empty())
                return false;
            if (got[0] != 0xEA) {
                *b = got[0];
                return true;
            }
        }
    }

    bool sync() {
        if (line_.receive(1, 5.0) != std::vector<uint8_t>{0xEA})
            return false;
        line_.send({0xEB});
        return true;
    }

    // Takes one block frame whole; answers it with E7 E4 when answer is set.
    bool frame(bool answer) {
        uint8_t b;
        if (!next(&b) || b != 0xE3)
            return false;
        std::vector<uint8_t> header = line_.receive(4, 5.0);
        if (header.size() != 4 || line_.receive(header[2], 5.0).size() != header[2])
            return false;
        if (answer)
            line_.send({0xE7, 0xE4});
        return true;
    }

  private:
    pty_pair& line_;
};

// Plays the bootloader of the worked example (three blocks) until the host waits in the phase:
// two syncs sent, the second block's frame sent, or the run command sent.
inline bool play_until(phase p, pty_pair& line) {
    bootloader_end target(line);
    if (p == phase::search)
        return line.receive(2, 5.0) == std::vector<uint8_t>{0xEA, 0xEA};
    if (!target.sync() || !target.frame(true))
        return false;
    if (p == phase::block_reply)
        return target.frame(false);
    uint8_t run;
    return target.frame(true) && target.frame(true) && target.next(&run) && run == 0xED;
}

#endif
