// The bootloader firmware's command loop under its map (bootloader.h, firmware_session.h): its
// sessions and the clean-session rule, stray bytes, the refusals and the drain after each, the
// frame or request dropped for a late byte and the F5 still owed for it, the idle end, and the
// identity and checksum commands.
#include <algorithm>

#include "simulators/bootloader/bootloader.h"
#include "simulators/bootloader/checksum_command.h"
#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/firmware_writes.h"
#include "simulators/bootloader/identity_command.h"
#include "simulators/bootloader/text.h"

namespace target {

bool simulated_bootloader::is_command(std::uint8_t byte) const {
    return byte == CMD_SYNC || byte == CMD_WRITE || byte == CMD_RUN || byte == CMD_IDENTIFY ||
           byte == CMD_CHECKSUM || (byte == CMD_READ && !faults_.no_read_command);
}

void simulated_bootloader::on_firmware_byte(std::uint8_t byte, instant now, step_result& step) {
    if (state_ == state::started) {
        ignore(byte, step);
        return;
    }
    if (lost_on_the_line(byte, step))
        return;  // the bootloader never hears it
    const bool after_a_gap = !heard_ || now - last_heard_ >= FRAME_GAP;
    heard_ = true;
    last_heard_ = now;
    switch (state_) {
        case state::drain:
            ++tally_.bytes_ignored;
            step.events.push_back("drain " + hex(byte, 2));
            return;
        case state::frame:
            on_frame_byte(byte, now, step);
            break;
        case state::read:
            on_read_byte(byte, now, step);
            break;
        case state::checksum:
            on_checksum_byte(byte, now, step);
            break;
        case state::search:
        case state::connected:
        case state::started:
            on_firmware_command(byte, now, after_a_gap, step);
            break;
    }
    if (state_ == state::connected)
        idle_from_ = now;  // any byte starts the count of silence again
}

void simulated_bootloader::on_firmware_command(std::uint8_t byte, instant now, bool after_a_gap,
                                               step_result& step) {
    if (session_.just_synced && (byte != CMD_SYNC || after_a_gap))
        session_.just_synced = false;
    if (session_.pending_f5) {
        if (!is_command(byte)) {
            refuse(REFUSE_INCOMPLETE, "incomplete", now, step);
            return;
        }
        session_.pending_f5 = false;
    }
    if (byte == CMD_SYNC) {
        on_firmware_sync(now, step);
    } else if (!session_.open || !is_command(byte)) {
        on_stray(byte, now, step);
    } else if (byte == CMD_WRITE) {
        begin_frame(now, step);
    } else if (byte == CMD_READ) {
        begin_read(now);
    } else if (byte == CMD_CHECKSUM) {
        request_.clear();
        frame_last_ = now;
        state_ = state::checksum;
    } else if (byte == CMD_IDENTIFY) {
        answer_identity(now, step);
    } else {
        on_firmware_run(now, step);
    }
}

void simulated_bootloader::on_firmware_sync(instant now, step_result& step) {
    if (session_.just_synced && !faults_.answer_every_sync) {
        ignore(CMD_SYNC, step);
        return;
    }
    if (faults_.hangup == hangup_point::search) {
        step.events.push_back("fault hangup");
        step.hang_up = true;
        return;
    }
    if (++syncs_seen_ <= faults_.ignore_syncs) {
        ++tally_.bytes_ignored;
        step.events.push_back("fault ignore-sync");
        return;
    }
    answer_sync(now, step);
    session_.open_new();
}

// A byte of the command loop that is no command, or a command in a closed session: the session
// is no longer clean. Only a run command is answered, with its refusal.
void simulated_bootloader::on_stray(std::uint8_t byte, instant now, step_result& step) {
    session_.dirty = true;
    if (byte == CMD_RUN) {
        step.events.push_back("run");
        refuse(REFUSE_SESSION, "session", now, step);
        return;
    }
    ++tally_.bytes_ignored;
    step.events.push_back("stray " + hex(byte, 2));
}

void simulated_bootloader::on_firmware_run(instant now, step_result& step) {
    step.events.push_back("run");
    if (faults_.hangup == hangup_point::run) {
        step.events.push_back("fault hangup");
        step.hang_up = true;
        return;
    }
    if (silent_)
        return;
    if (faults_.run_reply) {
        step.events.push_back("fault run-reply");
        reply(step, *faults_.run_reply, now);
        return;
    }
    if (!session_.run_accepted(marker_complete(memory_, map_))) {
        refuse(REFUSE_SESSION, "session", now, step);
        return;
    }
    const std::vector<std::string> marked = mark_done(memory_, map_);
    step.events.insert(step.events.end(), marked.begin(), marked.end());
    reply(step, REPLY_DONE, now);
    start_program(step);
}

void simulated_bootloader::on_checksum_byte(std::uint8_t byte, instant now, step_result& step) {
    frame_last_ = now;
    request_.push_back(byte);
    if (request_.size() == CHECKSUM_REQUEST_BYTES)
        answer_checksum_request(now, step);
}

void simulated_bootloader::answer_checksum_request(instant now, step_result& step) {
    state_ = state::connected;
    checksum_request request;
    std::copy(request_.begin(), request_.end(), request.bytes.begin());
    request_.clear();
    step.events.push_back("checksum " + hex(request.first(), 4) + ' ' +
                          hex(request.count_byte(), 2));
    const checksum_answer answer = answer_checksum(memory_, map_, request);
    if (!answer.event.empty())
        step.events.push_back(answer.event);
    // Refused or not, the session stays as it was: the request came whole (as for a read).
    for (std::uint8_t b : answer.bytes)
        reply(step, b, now);
}

void simulated_bootloader::answer_identity(instant now, step_result& step) {
    step.events.push_back("identify");
    for (std::uint8_t b : identity_reply(map_, !faults_.no_read_command))
        reply(step, b, now);
}

void simulated_bootloader::refuse(std::uint8_t answer, const std::string& why, instant now,
                                  step_result& step) {
    step.events.push_back("refuse " + why);
    reply(step, answer, now);
    drain_after_refusal();
}

// Every refusal of a frame or of the run command leaves the session dirty, and the bytes that
// follow it are dropped until the line has been quiet for FRAME_GAP: what is left of a damaged
// frame is never taken as commands. (A read or checksum request that came whole is answered,
// refused or not, without either.)
void simulated_bootloader::drain_after_refusal() {
    session_.dirty = true;
    state_ = state::drain;
}

std::optional<instant> simulated_bootloader::deadline() const {
    if (!map_.firmware() || faults_.echo || faults_.garble || !heard_)
        return std::nullopt;
    switch (state_) {
        case state::frame:
        case state::read:
        case state::checksum:
            return frame_last_ + FRAME_GAP;
        case state::drain:
            return std::max(last_heard_, replies_end_) + FRAME_GAP;
        case state::connected:
            // The idle end closes an open session and starts a complete program; when there is
            // neither, it changes nothing.
            if (!session_.open && !marker_complete(memory_, map_))
                return std::nullopt;
            return std::max(idle_from_, replies_end_) + idle_;
        case state::search:
        case state::started:
            break;
    }
    return std::nullopt;
}

void simulated_bootloader::catch_up(instant now, step_result& step) {
    for (std::optional<instant> due = deadline(); due && *due <= now; due = deadline())
        take_due(*due, step);
}

// What happens at the deadline, at, when no byte came before it.
void simulated_bootloader::take_due(instant at, step_result& step) {
    switch (state_) {
        case state::frame:
        case state::read:
        case state::checksum:
            // Dropped silently: a cut frame puts no byte into a new session's search.
            if (state_ == state::frame)
                ++tally_.blocks_refused;
            step.events.push_back("drop incomplete " + std::to_string(state_ == state::frame
                                                                          ? frame_.size()
                                                                          : request_.size()));
            frame_.clear();
            request_.clear();
            session_.dirty = true;
            session_.pending_f5 = true;
            break;
        case state::drain:
            step.events.push_back("drain end");
            break;
        case state::connected:
            step.events.push_back("idle");
            session_.open = false;
            if (marker_complete(memory_, map_)) {
                start_program(step);
                return;
            }
            break;
        case state::search:
        case state::started:
            return;
    }
    state_ = state::connected;
    idle_from_ = at;
}

}  // namespace target
