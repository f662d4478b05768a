// The line on POSIX (back_end.h): the device that the chosen UART stands for (port_device.h), a
// terminal device (serial_device), waited on with poll() over it and the break's pipe (break.h),
// so that a break ends a wait at once.
#include <errno.h>
#include <poll.h>
#include <string.h>
#include <unistd.h>

#include "platform/model/back_end.h"
#include "platform/posix/break.h"
#include "platform/posix/permission_advice.h"
#include "platform/posix/port_device.h"
#include "platform/posix/serial_device.h"

namespace {

serial_device device;
std::string device_name;  // the device that the chosen UART stands for, opened or refused

// The advice after a refusal for want of permission; none when the device cannot be looked at.
std::string advice_for_permission(const char* path) {
    permission_facts facts;
    return gather_permission_facts(path, &facts) ? permission_advice(facts) : std::string();
}

void drain_break_pipe() {
    char drain[16];
    while (read(break_wake_fd(), drain, sizeof drain) > 0) {
    }
}

}  // namespace

line_open_result line_open(uint16_t base, const char* port_text) {
    line_open_result result;
    const port_device chosen = device_for_port(base, port_text, system_device_folders());
    device_name = chosen.path;
    if (chosen.refusal != line_open_status::opened) {
        result.status = chosen.refusal;
        if (chosen.refusal == line_open_status::cannot_open)
            result.reason = strerror(chosen.error);
        return result;
    }
    result.status = device.open(chosen.path);
    if (result.status == line_open_status::cannot_open) {
        int error = errno;
        result.reason = strerror(error);
        if (error == EACCES || error == EPERM)
            result.advice = advice_for_permission(device.path().c_str());
    }
    return result;
}

bool line_is_open(void) {
    return device.is_open();
}

const char* line_name(void) {
    return device_name.c_str();
}

bool line_apply(const line_settings& settings, std::string* reason) {
    if (device.apply(settings))
        return true;
    *reason = strerror(errno);
    return false;
}

void line_set_modem_lines(bool dtr, bool rts) {
    device.set_modem_lines(dtr, rts);
}

size_t line_read_some(uint8_t* data, size_t length) {
    return device.read_some(data, length);
}

long line_write_some(const uint8_t* data, size_t length) {
    return device.write_some(data, length);
}

line_event line_wait(int64_t timeout_ns, bool watch_line) {
    struct pollfd fds[2];
    int count = 0;
    int device_slot = -1;
    int wake_slot = -1;
    if (watch_line && device.is_open()) {
        device_slot = count;
        fds[count++] = {device.fd(), POLLIN, 0};
    }
    if (break_wake_fd() >= 0) {
        wake_slot = count;
        fds[count++] = {break_wake_fd(), POLLIN, 0};
    }
    int ms = static_cast<int>((timeout_ns + 999999) / 1000000);
    int ready = poll(fds, static_cast<nfds_t>(count), ms);
    if (ready <= 0)
        return line_event::quiet;
    if (wake_slot >= 0 && (fds[wake_slot].revents & POLLIN))
        drain_break_pipe();
    if (device_slot < 0)
        return line_event::quiet;
    short events = fds[device_slot].revents;
    const short ended = POLLHUP | POLLERR | POLLNVAL;
    if (events & ended)
        return (events & POLLIN) ? line_event::ending_with_data : line_event::ending;
    return (events & POLLIN) ? line_event::readable : line_event::quiet;
}

void line_wait_writable(int timeout_ms) {
    struct pollfd p[2] = {{device.fd(), POLLOUT, 0}, {break_wake_fd(), POLLIN, 0}};
    (void)poll(p, break_wake_fd() >= 0 ? 2 : 1, timeout_ms);
}

bool line_lost(void) {
    return device.lost();
}

void line_mark_hung_up(void) {
    device.mark_lost(0);
}

std::string line_lost_reason(void) {
    int error = device.lost_error();
    return error != 0 ? strerror(error) : "the line hung up";
}

void line_drain(void) {
    device.drain();
}

void line_discard_output(void) {
    device.discard_output();
}

void line_release(void) {
    device.release();
}
