// The PC's end of the simulated serial line: the master side of a pseudo-terminal whose slave a
// host opens as its serial device. It tells each time a host opens or closes the line (watching
// the slave's device file, so that a host that closes and opens again at once is seen too; the
// master's hang-up alone would miss that), hands over the bytes the host wrote without ever
// blocking, reads the speed and stop bits the host has set, and passes the chip's bytes on only
// while a host is there: otherwise they are dropped and counted, so that no buffer fills while
// nobody reads.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_PTY_LINE_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_PTY_LINE_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace chip {

struct frame_format {
    unsigned long baud = 0;  // 0 when the host's setting cannot be read
    unsigned stop_bits = 1;
};

class pty_line {
  public:
    pty_line();
    ~pty_line();
    pty_line(const pty_line&) = delete;
    pty_line& operator=(const pty_line&) = delete;

    // Empty when no pseudo-terminal could be made.
    const std::string& path() const { return path_; }
    // Takes in the hosts that have opened or closed the line since the last call; the changes
    // between no host and a host, in order, go to changes (true: a host came).
    void watch_hosts(std::vector<bool>& changes);
    // Up to size bytes that the host has written; 0 when none are waiting or no host is there.
    size_t take(uint8_t* into, size_t size);
    // Waits up to seconds, less if the host writes meanwhile.
    void wait(double seconds) const;
    // The speed and frame that the host has put on the line, as it is now.
    frame_format format() const;
    // Hands a byte of the chip's to the host; false when it was dropped (the host does not read
    // and its side is full). The caller knows whether a host is there.
    bool give(uint8_t byte);

  private:
    int master_ = -1;
    int watch_ = -1;
    int opened_ = 0;  // the slave's opens that are not closed yet
    std::string path_;
};

}  // namespace chip

#endif
