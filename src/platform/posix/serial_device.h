// The host's serial device behind the emulated UART: opened exclusively, set raw, given the
// line settings and modem lines that the UART's registers ask for, and on release put back
// exactly as it was found and closed.
#ifndef HEXPUSH_PLATFORM_POSIX_SERIAL_DEVICE_H
#define HEXPUSH_PLATFORM_POSIX_SERIAL_DEVICE_H

#include <stddef.h>
#include <stdint.h>
#include <termios.h>

#include <string>

#include "platform/model/back_end.h"

class serial_device {
  public:
    serial_device() = default;
    serial_device(const serial_device&) = delete;
    serial_device& operator=(const serial_device&) = delete;
    ~serial_device() { release(); }

    // On failure errno tells why (for cannot_open); a device that is no terminal is not a serial
    // port. The terminal that this program runs on (its controlling terminal, or the one on
    // standard input, output or error) is refused before any of its settings is touched: a
    // download would take the user's terminal away.
    line_open_status open(const std::string& path);
    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Each returns false with errno set when the device refused.
    bool apply(const line_settings& settings);
    void set_modem_lines(bool dtr, bool rts);

    // Takes up to length received bytes in one read. Gives how many came: 0 when none were
    // waiting or the device is gone (then lost() is set).
    size_t read_some(uint8_t* data, size_t length);
    // Bytes written: 0 when the device takes none now, or when this write found it gone (then
    // lost() is set). Once the line is lost, or with no device open, nothing is written and the
    // whole length is given: the bytes have nowhere to go.
    long write_some(const uint8_t* data, size_t length);

    // Waits until the device has sent what it was given; gives up on a device that is gone.
    void drain();
    // Drops what the device was given and has not sent yet (TCOFLUSH).
    void discard_output();
    // Puts back the saved settings and closes; safe to call more than once.
    void release();
    // The line is gone: later calls do nothing with it but close it. error is the errno that
    // told it, 0 for a hang-up.
    void mark_lost(int error) {
        lost_ = true;
        lost_error_ = error;
    }
    bool lost() const { return lost_; }
    int lost_error() const { return lost_error_; }

  private:
    // After a failed read or write: true when it was only interrupted and is to be tried again;
    // otherwise the device either had nothing to give or take now, or is gone (then lost()).
    bool retry_after_failure();

    int fd_ = -1;
    std::string path_;
    struct termios saved_ {};
    bool saved_valid_ = false;
    bool has_modem_lines_ = false;
    int saved_serial_flags_ = -1;  // the driver's flags before low latency was asked for
    bool lost_ = false;
    int lost_error_ = 0;
};

#endif
