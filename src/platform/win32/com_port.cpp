// The line on Windows: a COM port through the Win32 communications API.
//
// The port is opened for exclusive use (a share mode of 0: Windows refuses a second opener), set
// raw (binary, no flow control, no error characters) and put back as found at the end. A wait is
// a synchronous one-byte ReadFile under COMMTIMEOUTS {0, 0, T}, T running to the deadline: it
// returns when a byte comes or T runs out and costs no CPU in between. The byte it took is held
// here and handed out first by the next read. Other reads take only what ClearCommError says the
// driver holds, so they never block. A line is lost when a read, a write or ClearCommError fails:
// an unplugged adapter, or under wine a pseudo-terminal whose far end closed (error 21).
#include <stdio.h>
#include <windows.h>

#include "platform/model/back_end.h"
#include "platform/win32/break_handler.h"
#include "platform/win32/console_pipe.h"
#include "platform/win32/port_name.h"
#include "platform/win32/system_text.h"

namespace {

// A write that the device does not take within this time gives back what it took, so that a
// far end that stopped reading cannot keep a break from being acted on.
constexpr DWORD WRITE_TIMEOUT_MS = 100;

class com_port {
  public:
    com_port() = default;
    com_port(const com_port&) = delete;
    com_port& operator=(const com_port&) = delete;
    ~com_port() { release(); }

    bool open(const std::string& name);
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

bool com_port::open(const std::string& name) {
    name_ = name;
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION) {
            fprintf(stderr, "Serial port %s is in use by another program\n", name.c_str());
        } else {
            fprintf(stderr, "Can't open serial port %s: %s\n", name.c_str(),
                    system_text(error).c_str());
            // Windows gives the same refusal for a port that another program holds.
            if (error == ERROR_ACCESS_DENIED)
                fprintf(stderr, "Another program may have the port open: close it and try again\n");
        }
        return false;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h, &dcb) || !GetCommTimeouts(h, &saved_timeouts_)) {
        CloseHandle(h);
        fprintf(stderr, "Not a serial port: %s\n", name.c_str());
        return false;
    }
    saved_ = dcb;
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fAbortOnError = FALSE;
    COMMTIMEOUTS timeouts = {0, 0, 0, 0, WRITE_TIMEOUT_MS};
    if (!SetCommState(h, &dcb) || !SetCommTimeouts(h, &timeouts)) {
        DWORD error = GetLastError();
        (void)SetCommState(h, &saved_);
        (void)SetCommTimeouts(h, &saved_timeouts_);
        CloseHandle(h);
        fprintf(stderr, "Can't open serial port %s: %s\n", name.c_str(),
                system_text(error).c_str());
        return false;
    }
    handle_ = h;
    // Bytes that reached the port before the run are not the program's; the line starts empty,
    // as a UART just programmed does.
    (void)PurgeComm(handle_, PURGE_RXCLEAR | PURGE_RXABORT);
    return true;
}

bool com_port::apply(const line_settings& s, std::string* reason) {
    if (!is_open() || lost_)
        return true;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle_, &dcb)) {
        *reason = system_text(GetLastError());
        return false;
    }
    dcb.BaudRate = s.baud;
    dcb.ByteSize = static_cast<BYTE>(s.data_bits);
    dcb.StopBits = s.stop_bits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    switch (s.parity) {
        case 'O':
            dcb.Parity = ODDPARITY;
            break;
        case 'E':
            dcb.Parity = EVENPARITY;
            break;
        case 'M':
            dcb.Parity = MARKPARITY;
            break;
        case 'S':
            dcb.Parity = SPACEPARITY;
            break;
        default:
            dcb.Parity = NOPARITY;
            break;
    }
    dcb.fParity = s.parity != 'N';
    dcb.fDtrControl = dtr_ ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fRtsControl = rts_ ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    if (!SetCommState(handle_, &dcb)) {
        *reason = system_text(GetLastError());
        return false;
    }
    // A driver may take a speed it cannot run and use another; only the read-back tells.
    DCB taken{};
    taken.DCBlength = sizeof taken;
    if (!GetCommState(handle_, &taken)) {
        *reason = system_text(GetLastError());
        return false;
    }
    if (taken.BaudRate != s.baud) {
        char text[64];
        snprintf(text, sizeof text, "the driver set %lu baud",
                 static_cast<unsigned long>(taken.BaudRate));
        *reason = text;
        return false;
    }
    return true;
}

void com_port::set_modem_lines(bool dtr, bool rts) {
    dtr_ = dtr;
    rts_ = rts;
    if (!is_open() || lost_)
        return;
    // A port without the lines (a pseudo-terminal under wine says ERROR_NOT_SUPPORTED) is left
    // as it is, as on POSIX.
    (void)EscapeCommFunction(handle_, dtr ? SETDTR : CLRDTR);
    (void)EscapeCommFunction(handle_, rts ? SETRTS : CLRRTS);
}

long com_port::bytes_waiting() {
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle_, &errors, &status)) {
        mark_lost(GetLastError());
        return -1;
    }
    return static_cast<long>(status.cbInQue);
}

size_t com_port::read_some(uint8_t* data, size_t length) {
    if (!is_open() || lost_ || length == 0)
        return 0;
    size_t n = 0;
    if (held_) {
        data[n++] = held_byte_;
        held_ = false;
    }
    long waiting = bytes_waiting();
    if (waiting <= 0 || n == length)
        return n;
    DWORD want = static_cast<DWORD>(
        static_cast<size_t>(waiting) < length - n ? static_cast<size_t>(waiting) : length - n);
    DWORD got = 0;
    if (!ReadFile(handle_, data + n, want, &got, nullptr))
        mark_lost(GetLastError());
    return n + got;
}

long com_port::write_some(const uint8_t* data, size_t length) {
    if (!is_open() || lost_)
        return static_cast<long>(length);
    DWORD written = 0;
    if (!WriteFile(handle_, data, static_cast<DWORD>(length), &written, nullptr)) {
        mark_lost(GetLastError());
        return 0;
    }
    return static_cast<long>(written);
}

bool com_port::set_read_timeout(DWORD ms) {
    if (ms == read_timeout_)
        return true;
    COMMTIMEOUTS timeouts = {0, 0, ms, 0, WRITE_TIMEOUT_MS};
    if (!SetCommTimeouts(handle_, &timeouts)) {
        mark_lost(GetLastError());
        return false;
    }
    read_timeout_ = ms;
    return true;
}

line_event com_port::wait(DWORD timeout_ms) {
    if (held_)
        return line_event::readable;
    long waiting = bytes_waiting();
    if (waiting < 0)
        return line_event::ending;
    if (waiting > 0)
        return line_event::readable;
    if (timeout_ms == 0 || pending_break() != 0)
        return line_event::quiet;
    // A total timeout of 0 would mean none at all: the wait is at least a millisecond.
    if (!set_read_timeout(timeout_ms))
        return line_event::ending;
    DWORD got = 0;
    if (!ReadFile(handle_, &held_byte_, 1, &got, nullptr)) {
        mark_lost(GetLastError());
        return line_event::ending;
    }
    if (got == 1) {
        held_ = true;
        return line_event::readable;
    }
    // No byte in the whole time: a line that has gone says so only here.
    return bytes_waiting() < 0 ? line_event::ending : line_event::quiet;
}

void com_port::release() {
    if (!is_open())
        return;
    if (!lost_) {
        // The settings go back as found, but the modem lines stay as the program left them:
        // putting back a DCB that enables DTR or RTS would raise them again.
        DCB found = saved_;
        if (found.fDtrControl == DTR_CONTROL_ENABLE && !dtr_)
            found.fDtrControl = DTR_CONTROL_DISABLE;
        if (found.fRtsControl == RTS_CONTROL_ENABLE && !rts_)
            found.fRtsControl = RTS_CONTROL_DISABLE;
        (void)SetCommState(handle_, &found);
        (void)SetCommTimeouts(handle_, &saved_timeouts_);
        (void)PurgeComm(handle_, PURGE_RXCLEAR | PURGE_RXABORT);
    }
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

com_port port;

// Errors that mean the device has gone away rather than failed: they read as a hang-up, as on
// POSIX.
bool is_hang_up(DWORD error) {
    switch (error) {
        case 0:
        case ERROR_NOT_READY:
        case ERROR_BAD_COMMAND:
        case ERROR_GEN_FAILURE:
        case ERROR_HANDLE_EOF:
        case ERROR_BROKEN_PIPE:
        case ERROR_OPERATION_ABORTED:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_DEVICE_REMOVED:
            return true;
        default:
            return false;
    }
}

DWORD milliseconds_for(int64_t ns) {
    int64_t ms = (ns + 999999) / 1000000;
    return ms <= 0 ? 0 : static_cast<DWORD>(ms);
}

}  // namespace

bool line_open(uint16_t base, const char* port_text) {
    return port.open(windows_device_for_port(base, port_text));
}

bool line_is_open(void) {
    return port.is_open();
}

const char* line_name(void) {
    return port.name().c_str();
}

bool line_apply(const line_settings& settings, std::string* reason) {
    return port.apply(settings, reason);
}

void line_set_modem_lines(bool dtr, bool rts) {
    port.set_modem_lines(dtr, rts);
}

size_t line_read_some(uint8_t* data, size_t length) {
    return port.read_some(data, length);
}

long line_write_some(const uint8_t* data, size_t length) {
    pass_on_console_output();
    return port.write_some(data, length);
}

line_event line_wait(int64_t timeout_ns, bool watch_line) {
    pass_on_console_output();
    DWORD ms = milliseconds_for(timeout_ns);
    if (watch_line && port.is_open() && !port.lost())
        return port.wait(ms);
    if (ms > 0 && break_event() != nullptr && pending_break() == 0)
        (void)WaitForSingleObject(break_event(), ms);
    else if (ms > 0 && pending_break() == 0)
        Sleep(ms);
    return line_event::quiet;
}

void line_wait_writable(int) {
    // The write itself waited up to WRITE_TIMEOUT_MS for the device to take bytes.
}

bool line_lost(void) {
    return port.lost();
}

void line_mark_hung_up(void) {
    port.mark_lost(0);
}

std::string line_lost_reason(void) {
    DWORD error = port.lost_error();
    return is_hang_up(error) ? "the line hung up" : system_text(error);
}

void line_drain(void) {
    port.drain();
}

void line_release(void) {
    port.release();
}
