// The line on Windows (back_end.h): a COM port (com_port.h), whose wait also ends at a break;
// standard output is passed on (console.h) whenever the line is waited on or written to.
#include <windows.h>

#include "platform/model/back_end.h"
#include "platform/win32/break.h"
#include "platform/win32/com_port.h"
#include "platform/win32/console.h"
#include "platform/win32/port_name.h"
#include "platform/win32/system_text.h"

namespace {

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

line_open_result line_open(uint16_t base, const char* port_text) {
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

void line_discard_output(void) {
    port.discard_output();
}

void line_release(void) {
    port.release();
}
