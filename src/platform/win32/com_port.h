// A COM port through the Win32 communications API: the device behind the emulated UART.
//
// The port is opened for exclusive use (a share mode of 0: Windows refuses a second opener), set
// raw (binary, no flow control, no error characters) and put back as found at the end. A wait is
// a synchronous one-byte ReadFile under COMMTIMEOUTS {0, 0, T}, T running to the deadline: it
// returns when a byte comes or T runs out and costs no CPU in between. The byte it took is held
// here and handed out first by the next read. Other reads take only what ClearCommError says the
// driver holds, so they never block. A line is lost when a read, a write or ClearCommError fails:
// an unplugged adapter, or under wine a pseudo-terminal whose far end closed (error 21).
#ifndef HEXPUSH_PLATFORM_WIN32_COM_PORT_H
#define HEXPUSH_PLATFORM_WIN32_COM_PORT_H

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include <string>

#include "platform/model/back_end.h"

class com_port {
  public:
    com_port() = default;
    com_port(const com_port&) = delete;
    com_port& operator=(const com_port&) = delete;
    ~com_port() { release(); }

    // The port's own refusals come back as the back end's (back_end.h), with the system's text.
    line_open_result open(const std::string& name);
    bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
    const std::string& name() const { return name_; }

    bool apply(const line_settings& settings, std::string* reason);
    void set_modem_lines(bool dtr, bool rts);
    size_t read_some(uint8_t* data, size_t length);
    long write_some(const uint8_t* data, size_t length);
    line_event wait(DWORD timeout_ms);
    void drain() {
        if (is_open() && !lost_)
            (void)FlushFileBuffers(handle_);
    }
    // Drops what the driver holds to send and ends a write under way.
    void discard_output() {
        if (is_open() && !lost_)
            (void)PurgeComm(handle_, PURGE_TXCLEAR | PURGE_TXABORT);
    }
    void release();

    void mark_lost(DWORD error) {
        if (!lost_)
            lost_error_ = error;
        lost_ = true;
    }
    bool lost() const { return lost_; }
    DWORD lost_error() const { return lost_error_; }

  private:
    // Bytes the driver holds; -1 (and the line lost) when it cannot say.
    long bytes_waiting();
    bool set_read_timeout(DWORD ms);

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::string name_;
    DCB saved_{};
    COMMTIMEOUTS saved_timeouts_{};
    DWORD read_timeout_ = 0;  // the ReadTotalTimeoutConstant in force; 0 before the first wait
    bool dtr_ = true;
    bool rts_ = true;
    bool held_ = false;  // a byte that a wait took, not yet handed out
    uint8_t held_byte_ = 0;
    bool lost_ = false;
    DWORD lost_error_ = 0;
};

#endif
