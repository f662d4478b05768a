// The event loop over the line.
#include "simulators/bootloader/server.h"

#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <optional>

#include "simulators/bootloader/hex_dump.h"
#include "simulators/bootloader/text.h"

namespace target {

namespace {

// Closer than this to a deadline the loop sleeps to it exactly instead of polling, as poll's
// timeout is coarse. Bytes that arrive meanwhile wait at most this long to be read.
constexpr instant EXACT_SLEEP = std::chrono::microseconds(1000);

void add_trouble(line_trouble& into, const line_trouble& more) {
    into.bytes += more.bytes;
    into.problems.insert(more.problems.begin(), more.problems.end());
}

}  // namespace

line_server::line_server(const target_options& options, target_line& line, event_log& log)
    : options_(options),
      line_(line),
      log_(log),
      bootloader_(options.faults, memory_map{options.firmware_map}, options.idle),
      rx_pacer_(options.pace ? options.baud : 0),
      tx_pacer_(options.pace ? options.baud : 0) {}

void line_server::announce_ready() const {
    printf("%s\n", line_.address().c_str());
    fflush(stdout);
}

int line_server::run(const stop_signals& stop) {
    announce_ready();
    for (;;) {
        if (stop.requested()) {
            log_.add("stop");
            break;
        }
        const instant now = monotonic_now();
        loop_event event = take_due(now);
        if (event == loop_event::none) {
            send_due(now);
            event = wait_and_read(now, stop);
        }
        if (event == loop_event::target_hangup) {
            log_.add("hangup target");
            line_.close();
            break;
        }
        if (event == loop_event::host_gone && !end_session())
            break;
    }
    settle_trouble();
    if (!save_dump())
        failed_ = true;
    if (failed_)
        return 1;
    return trouble_.bytes > 0 ? 3 : 0;
}

line_server::loop_event line_server::take_due(instant now) {
    while (!incoming_.empty() && incoming_.front().take <= now) {
        const incoming_byte in = incoming_.front();
        incoming_.pop_front();
        if (in.garbled) {
            log_.add("garbled " + hex(in.byte, 2));
            continue;
        }
        log_.add("rx " + hex(in.byte, 2));
        if (take_step(bootloader_.feed(in.byte, in.take)) == loop_event::target_hangup)
            return loop_event::target_hangup;
    }
    // Every byte up to now is taken, and those still queued come later: the bootloader has heard
    // nothing since the last of them.
    const std::optional<instant> deadline = bootloader_.deadline();
    if (deadline && *deadline <= now)
        return take_step(bootloader_.quiet_until(now));
    return loop_event::none;
}

line_server::loop_event line_server::take_step(const step_result& step) {
    for (const std::string& line : step.events)
        log_.add(line);
    if (step.hang_up)
        return loop_event::target_hangup;
    for (const due_reply& reply : step.replies)
        outgoing_.push_back({reply.byte, tx_pacer_.carry(reply.due)});
    return loop_event::none;
}

void line_server::send_due(instant now) {
    wait_writable_ = false;
    while (!outgoing_.empty() && outgoing_.front().due <= now) {
        const std::uint8_t byte = outgoing_.front().byte;
        if (line_.write(&byte, 1) != 1) {
            if (errno == EAGAIN || errno == EINTR) {
                wait_writable_ = true;
                return;
            }
            // The far end is gone; the next read tells the session's end.
            outgoing_.clear();
            return;
        }
        outgoing_.pop_front();
        log_.add("tx " + hex(byte, 2));
    }
}

line_server::loop_event line_server::wait_and_read(instant now, const stop_signals& stop) {
    std::optional<instant> deadline;
    if (!incoming_.empty())
        deadline = incoming_.front().take;
    if (!outgoing_.empty() && !wait_writable_ && (!deadline || outgoing_.front().due < *deadline))
        deadline = outgoing_.front().due;
    if (const std::optional<instant> due = bootloader_.deadline();
        due && (!deadline || *due < *deadline))
        deadline = due;

    timespec timeout;
    if (deadline) {
        if (*deadline - now <= EXACT_SLEEP) {
            sleep_until(*deadline);
            return loop_event::none;
        }
        timeout = to_timespec(*deadline - now - EXACT_SLEEP / 2);
    }
    pollfd p{line_.fd(), static_cast<short>(POLLIN | (wait_writable_ ? POLLOUT : 0)), 0};
    if (ppoll(&p, 1, deadline ? &timeout : nullptr, stop.wait_mask()) <= 0)
        return loop_event::none;
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
        return read_line();
    return loop_event::none;
}

line_server::loop_event line_server::read_line() {
    std::uint8_t buffer[512];
    const ssize_t n = line_.read(buffer, sizeof buffer);
    if (n > 0) {
        on_bytes(buffer, static_cast<std::size_t>(n), monotonic_now());
        return loop_event::none;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return loop_event::none;
    return loop_event::host_gone;  // EIO, end of file or a reset: the host has closed its side
}

void line_server::on_bytes(const std::uint8_t* bytes, std::size_t count, instant now) {
    if (!in_session_) {
        in_session_ = true;
        ++sessions_;
        settings_seen_.clear();
        log_.add("session " + std::to_string(sessions_));
        line_.begin_session(options_.keep_going);
    }
    std::vector<std::string> wrong;
    const auto settings = line_.has_settings() ? read_line_settings(line_.fd()) : std::nullopt;
    if (settings) {
        const std::string seen = describe(*settings);
        if (seen != settings_seen_) {
            log_.add("settings " + seen);
            settings_seen_ = seen;
        }
        wrong = problems(*settings, options_.baud);
    }
    if (!wrong.empty()) {
        tail_.bytes += count;
        tail_.problems.insert(wrong.begin(), wrong.end());
    } else {
        settled_ = true;
        add_trouble(trouble_, tail_);
        tail_ = {};
    }
    for (std::size_t i = 0; i < count; ++i)
        incoming_.push_back({bytes[i], rx_pacer_.carry(now), !wrong.empty()});
}

// A host that ends its run puts its line's own settings back before it closes it, and bytes that
// the target still sends meanwhile (the replies after a wrong one) can come back as the echo of
// those settings. Such a tail after bytes at the right settings is not the host's fault.
void line_server::settle_trouble() {
    if (tail_.bytes > 0 && settled_)
        log_.add("tail " + std::to_string(tail_.bytes));
    if (!settled_)
        add_trouble(trouble_, tail_);
    tail_ = {};
    settled_ = false;
}

// Returns true when the next session is to be served.
bool line_server::end_session() {
    log_.add("hangup host");
    settle_trouble();
    incoming_.clear();
    outgoing_.clear();
    in_session_ = false;
    if (!options_.keep_going || !line_.serves_again())
        return false;
    if (!save_dump())
        failed_ = true;
    bootloader_.new_session();
    std::string error;
    if (!line_.renew(error)) {
        fprintf(stderr, "hexpush-target: %s\n", error.c_str());
        failed_ = true;
        return false;
    }
    announce_ready();
    return true;
}

bool line_server::save_dump() {
    if (options_.dump.empty() || write_hex_dump(options_.dump, bootloader_.memory()))
        return true;
    fprintf(stderr, "hexpush-target: can't write %s: %s\n", options_.dump.c_str(), strerror(errno));
    return false;
}

}  // namespace target
