// The bootloader's state machine and the faults that bend it.
#include "target/bootloader.h"

#include "target/codes.h"
#include "target/text.h"

namespace target {

namespace {

constexpr std::size_t kHeaderSize = 4;  // address high, address low, count, checksum

std::string frame_event(const std::vector<std::uint8_t>& frame) {
    std::string line = "frame " + hex(frame[0], 2) + hex(frame[1], 2) + ' ' + hex(frame[2], 2) +
                       ' ' + hex(frame[3], 2);
    for (std::size_t i = kHeaderSize; i < frame.size(); i += 2) {
        line += ' ' + hex(frame[i], 2);
        if (i + 1 < frame.size())
            line += hex(frame[i + 1], 2);
    }
    return line;
}

}  // namespace

void Bootloader::new_session() {
    state_ = State::search;
    syncs_seen_ = 0;
    block_ = 0;
    silent_ = false;
    dropped_ = false;
    frame_.clear();
}

Step Bootloader::feed(std::uint8_t byte, Instant now) {
    Step step;
    switch (state_) {
        case State::search:
            on_search(byte, now, step);
            break;
        case State::connected:
            on_connected(byte, now, step);
            break;
        case State::frame:
            on_frame_byte(byte, now, step);
            break;
        case State::started:
            ignore(byte, step);
            break;
    }
    return step;
}

void Bootloader::reply(Step& step, std::uint8_t byte, Instant due) const {
    if (!silent_)
        step.replies.push_back({byte, due + faults_.reply_delay});
}

void Bootloader::ignore(std::uint8_t byte, Step& step) {
    ++tally_.bytes_ignored;
    step.events.push_back("ignore " + hex(byte, 2));
}

void Bootloader::answer_sync(Instant now, Step& step) {
    const Instant due = now + faults_.sync_delay;
    for (unsigned i = 0; i < faults_.noise; ++i)
        reply(step, kNoise, due);
    reply(step, kSyncReply, due);
    step.events.push_back("sync");
}

void Bootloader::on_search(std::uint8_t byte, Instant now, Step& step) {
    if (byte != kSync) {
        ignore(byte, step);
        return;
    }
    if (faults_.hangup == Hangup::search) {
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
    state_ = State::connected;
}

void Bootloader::on_connected(std::uint8_t byte, Instant now, Step& step) {
    if (byte == kWrite) {
        ++block_;
        ++tally_.blocks;
        frame_.clear();
        frame_start_ = now;
        state_ = State::frame;
        if (block_ == faults_.silent_from && !silent_) {
            silent_ = true;
            step.events.push_back("fault silent");
        }
    } else if (byte == kRun) {
        on_run(now, step);
    } else if (byte == kSync && faults_.answer_every_sync) {
        answer_sync(now, step);
    } else {
        ignore(byte, step);
    }
}

void Bootloader::on_run(Instant now, Step& step) {
    step.events.push_back("run");
    if (faults_.hangup == Hangup::run) {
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
    reply(step, kDone, now);
    step.events.push_back("start");
    state_ = State::started;
    ++tally_.sessions_started;
}

void Bootloader::on_frame_byte(std::uint8_t byte, Instant now, Step& step) {
    const bool count_known = frame_.size() > 2;
    const std::size_t length = count_known ? kHeaderSize + frame_[2] : 0;
    if (block_ == faults_.corrupt && frame_.size() == kHeaderSize && length > kHeaderSize) {
        const std::uint8_t flipped = byte ^ 0x01;
        step.events.push_back("fault corrupt " + hex(byte, 2) + ' ' + hex(flipped, 2));
        byte = flipped;
    }
    if (block_ == faults_.drop && !dropped_ && count_known && frame_.size() + 1 == length) {
        dropped_ = true;
        step.events.push_back("fault drop " + hex(byte, 2));
        return;
    }
    frame_.push_back(byte);
    if (frame_.size() > 2 && frame_.size() == kHeaderSize + frame_[2])
        finish_frame(now, step);
}

void Bootloader::finish_frame(Instant now, Step& step) {
    state_ = State::connected;
    tally_.frame_time += now - frame_start_;
    tally_.frame_intervals += frame_.size();
    step.events.push_back(frame_event(frame_));

    if (faults_.hangup == Hangup::block && block_ == faults_.hangup_block) {
        step.events.push_back("fault hangup");
        step.hang_up = true;
        return;
    }
    if (silent_)
        return;

    const unsigned count = frame_[2];
    if (count == 0 || count % 2 != 0 || count > kMaxFrameData) {
        ++tally_.blocks_refused;
        step.events.push_back("refuse count");
        reply(step, kRefused, now);
        return;
    }
    unsigned sum = 0;
    for (std::size_t i = kHeaderSize; i < frame_.size(); ++i)
        sum += frame_[i];
    sum &= 0xFF;
    if (sum != frame_[3]) {
        ++tally_.blocks_refused;
        step.events.push_back("refuse checksum " + hex(sum, 2));
        reply(step, kRefused, now);
        return;
    }
    if (block_ == faults_.first_reply.block) {
        step.events.push_back("fault first-reply");
        reply(step, faults_.first_reply.byte, now);
        return;
    }

    reply(step, kDataOk, now);
    if (block_ == faults_.duplicate_reply) {
        step.events.push_back("fault duplicate-reply");
        reply(step, kDataOk, now);
    }
    const unsigned words = count / 2;
    const Instant written = now + faults_.write_time * words;
    if (block_ == faults_.second_reply.block) {
        step.events.push_back("fault second-reply");
        reply(step, faults_.second_reply.byte, written);
        return;
    }
    const std::uint32_t first = (std::uint32_t{frame_[0]} << 8) | frame_[1];
    for (unsigned i = 0; i < words; ++i) {
        const std::size_t at = kHeaderSize + 2 * i;
        memory_.write(first + i, static_cast<std::uint16_t>((frame_[at] << 8) | frame_[at + 1]));
    }
    step.events.push_back("write " + hex(first, 4) + ' ' + hex(first + words - 1, 4));
    reply(step, kDone, written);
}

}  // namespace target
