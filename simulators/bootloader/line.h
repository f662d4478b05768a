// The target's end of the line. The event loop speaks to a target_line: it waits on its descriptor,
// reads and writes bytes through it, and tells it when a session begins and ends.
//
// A terminal_line is the master of a pseudo-terminal whose slave the host opens, or a serial
// device that a cable (or a pair of joined terminals) leads to the host's. A Linux pty master
// reports a hang-up at every poll, and EIO on every read, while no one has the slave open. So the
// target holds a descriptor of its own on the slave until the host's first byte has arrived, and
// can block in poll meanwhile; once it lets go, the host's close shows as a hang-up that ends the
// session. The master is never closed while the host may still read.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_LINE_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_LINE_H

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "simulators/bootloader/fd.h"

namespace target {

class target_line {
  public:
    target_line() = default;
    target_line(const target_line&) = delete;
    target_line& operator=(const target_line&) = delete;
    virtual ~target_line() = default;

    // What the host opens or connects to; printed whenever the line is ready for a session.
    virtual const std::string& address() const = 0;
    // The descriptor to wait on: readable when the host's bytes or its close are there, and
    // writable when a reply can go.
    virtual int fd() const = 0;
    // As read(2) and write(2) on fd(): -1 with errno EAGAIN when nothing can be done now.
    virtual ssize_t read(std::uint8_t* buffer, std::size_t size);
    virtual ssize_t write(const std::uint8_t* bytes, std::size_t size);
    // Whether the host's line settings can be read back on fd() and are to be checked.
    virtual bool has_settings() const = 0;
    // The first byte of a session has arrived; keep_going: more sessions are to follow.
    virtual void begin_session(bool /*keep_going*/) {}
    // Whether the line can serve another session once the host has closed its end, and getting
    // it ready for one (false, with a message in error, when that fails).
    virtual bool serves_again() const = 0;
    virtual bool renew(std::string& error) = 0;
    // Hangs the line up for the host.
    virtual void close() = 0;
};

class terminal_line : public target_line {
  public:
    ~terminal_line() override { close(); }

    // The slave keeps the kernel's default settings (38400 baud, 1 stop bit, cooked), so a host
    // that does not set the line up is noticed. Both return false with a message in error.
    bool open_pty(std::string& error);
    bool open_device(const std::string& path, unsigned long baud, std::string& error);

    // The pty's slave, or the device itself.
    const std::string& address() const override { return path_; }
    int fd() const override { return fd_.get(); }
    bool has_settings() const override { return true; }
    // A pty lets go of its slave. A host's TIOCEXCL outlives its close on a pty slave (the master
    // keeps the terminal alive), and would refuse the next session's open to anyone but root, so
    // with keep_going it is cleared.
    void begin_session(bool keep_going) override;
    // A pty holds its slave again; a device shows no close of the far end and serves no more.
    bool serves_again() const override { return pty_; }
    bool renew(std::string& error) override { return hold_slave(error); }
    // A device gets its own settings back first.
    void close() override;

  private:
    bool hold_slave(std::string& error);

    unique_fd fd_;
    unique_fd slave_;
    std::string path_;
    bool pty_ = false;
    bool restore_ = false;
    termios saved_{};
};

}  // namespace target

#endif
