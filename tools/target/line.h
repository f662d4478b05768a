// The target's end of the serial line: the master of a pseudo-terminal whose slave the host opens,
// or a serial device that a cable (or a pair of joined terminals) leads to the host's.
//
// A Linux pty master reports a hang-up at every poll, and EIO on every read, while no one has the
// slave open. So the target holds a descriptor of its own on the slave until the host's first
// byte has arrived, and can block in poll meanwhile; once it lets go, the host's close shows as a
// hang-up that ends the session. The master is never closed while the host may still read.
#ifndef HEXPUSH_TARGET_LINE_H
#define HEXPUSH_TARGET_LINE_H

#include <termios.h>

#include <string>

#include "target/fd.h"

namespace target {

class Line {
  public:
    Line() = default;
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    ~Line() { close(); }

    // The slave keeps the kernel's default settings (38400 baud, 1 stop bit, cooked), so a host
    // that does not set the line up is noticed. Both return false with a message in error.
    bool open_pty(std::string& error);
    bool open_device(const std::string& path, unsigned long baud, std::string& error);

    int fd() const { return fd_.get(); }
    bool is_pty() const { return pty_; }
    // What the host opens: the pty's slave, or the device itself.
    const std::string& peer_path() const { return path_; }

    bool hold_slave(std::string& error);
    // clear_exclusive: a host's TIOCEXCL outlives its close on a pty slave (the master keeps the
    // terminal alive), and would refuse the next session's open to anyone but root.
    void release_slave(bool clear_exclusive);

    // Hangs the line up for the host; a device gets its own settings back first.
    void close();

  private:
    Fd fd_;
    Fd slave_;
    std::string path_;
    bool pty_ = false;
    bool restore_ = false;
    termios saved_{};
};

}  // namespace target

#endif
