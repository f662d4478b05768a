// A pseudo-terminal whose slave side a test hands to hexpush as its serial port, while the test
// plays the far end of the line on the master side.
#ifndef HEXPUSH_TESTS_SUPPORT_PTY_PAIR_H
#define HEXPUSH_TESTS_SUPPORT_PTY_PAIR_H

#include <stdint.h>
#include <termios.h>

#include <string>
#include <vector>

class pty_pair {
  public:
    pty_pair();
    ~pty_pair();
    pty_pair(const pty_pair&) = delete;
    pty_pair& operator=(const pty_pair&) = delete;

    const std::string& slave_path() const { return slave_path_; }
    int master() const { return master_; }
    // The slave side's settings, as the master sees them.
    struct termios settings() const;
    unsigned long speed() const;

    void send(const std::vector<uint8_t>& bytes);
    // Bytes that arrive within seconds, up to count of them.
    std::vector<uint8_t> receive(size_t count, double seconds);
    void close_master();
    // Stops or restarts the line's output from the slave side, as a far end that no longer
    // takes bytes does: writes to the slave then wait.
    void hold_output(bool held);

  private:
    int master_ = -1;
    int slave_keeper_ = -1;  // keeps the slave side open so the master never sees a hang-up
    std::string slave_path_;
};

#endif
