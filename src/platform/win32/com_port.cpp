// Opening, configuring and giving back a COM port (see com_port.h).
#include "platform/win32/com_port.h"

#include <stdio.h>

#include "platform/win32/break.h"
#include "platform/win32/system_text.h"

namespace {

// A write that the device does not take within this time gives back what it took, so that a
// far end that stopped reading cannot keep a break from being acted on.
constexpr DWORD WRITE_TIMEOUT_MS = 100;

}  // namespace

line_open_result com_port::open(const std::string& name) {
    name_ = name;
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            return {line_open_status::in_use, "", ""};
        // Windows gives the same refusal for a port that another program holds.
        return {line_open_status::cannot_open, system_text(error),
                error == ERROR_ACCESS_DENIED
                    ? "Another program may have the port open: close it and try again\n"
                    : ""};
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h, &dcb) || !GetCommTimeouts(h, &saved_timeouts_)) {
        CloseHandle(h);
        return {line_open_status::not_a_serial_port, "", ""};
    }
    saved_ = dcb;
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    // DTR and RTS as the program last set them (on, unless it held them off before the open): a
    // control of ENABLE here would raise a line held off until the next call.
    dcb.fDtrControl = dtr_ ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = rts_ ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    dcb.fAbortOnError = FALSE;
    COMMTIMEOUTS timeouts = {0, 0, 0, 0, WRITE_TIMEOUT_MS};
    if (!SetCommState(h, &dcb) || !SetCommTimeouts(h, &timeouts)) {
        DWORD error = GetLastError();
        (void)SetCommState(h, &saved_);
        (void)SetCommTimeouts(h, &saved_timeouts_);
        CloseHandle(h);
        return {line_open_status::cannot_open, system_text(error), ""};
    }
    handle_ = h;
    // Bytes that reached the port before the run are not the program's; the line starts empty,
    // as a UART just programmed does.
    (void)PurgeComm(handle_, PURGE_RXCLEAR | PURGE_RXABORT);
    return {};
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
