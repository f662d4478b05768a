// The bootloader's state machine and the faults that bend it; the firmware's command loop and
// its clock are in firmware_loop.cpp.
#include "simulators/bootloader/bootloader.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/firmware_writes.h"
#include "simulators/bootloader/read_command.h"
#include "simulators/bootloader/text.h"

namespace target {

namespace {

constexpr std::size_t HEADER_SIZE = 4;  // address high, address low, count, checksum

constexpr std::size_t COUNT_AT = 2;  // the count byte's place after CMD_WRITE

bool count_valid(unsigned count) {
    return count >= 2 && count % 2 == 0 && count <= MAX_FRAME_DATA;
}

// The word address of a frame's first word, and how many words it carries.
std::uint32_t first_word(const std::vector<std::uint8_t>& frame) {
    return (std::uint32_t{frame[0]} << 8) | frame[1];
}

unsigned word_count(const std::vector<std::uint8_t>& frame) {
    return frame[COUNT_AT] / 2u;
}

// A frame refused by its count ends after the count byte: then only its address and count.
std::string frame_event(const std::vector<std::uint8_t>& frame) {
    std::string line = "frame " + hex(frame[0], 2) + hex(frame[1], 2) + ' ' + hex(frame[2], 2);
    if (frame.size() < HEADER_SIZE)
        return line;
    line += ' ' + hex(frame[3], 2);
    for (std::size_t i = HEADER_SIZE; i < frame.size(); i += 2) {
        line += ' ' + hex(frame[i], 2);
        if (i + 1 < frame.size())
            line += hex(frame[i + 1], 2);
    }
    return line;
}

// "write AAAA BBBB" for words stored at AAAA to BBBB, "skip AAAA BBBB" for words accepted and
// not stored, a line for each run of words placed alike at consecutive addresses.
struct word_run {
    placement_kind placement;
    std::uint32_t first, last;
};

std::string run_event(const word_run& run) {
    return std::string(run.placement == placement_kind::stored ? "write " : "skip ") +
           hex(run.first, 4) + ' ' + hex(run.last, 4);
}

}  // namespace

void simulated_bootloader::new_session() {
    state_ = map_.firmware() ? state::connected : state::search;
    syncs_seen_ = 0;
    block_ = 0;
    silent_ = false;
    dropped_ = false;
    garbled_ = 0;
    frame_.clear();
    request_.clear();
    reads_ = 0;
    session_ = firmware_session{};
    heard_ = false;
}

step_result simulated_bootloader::feed(std::uint8_t byte, instant now) {
    step_result step;
    if (faults_.echo || faults_.garble) {
        ++tally_.bytes_ignored;
        step.events.push_back(faults_.echo ? "fault echo" : "fault garble");
        reply(step, faults_.echo ? byte : GARBLE_BYTES[garbled_++ % std::size(GARBLE_BYTES)], now);
        return step;
    }
    if (map_.firmware()) {
        catch_up(now, step);
        on_firmware_byte(byte, now, step);
        return step;
    }
    switch (state_) {
        case state::search:
            on_search(byte, now, step);
            break;
        case state::connected:
            on_connected(byte, now, step);
            break;
        case state::frame:
            on_frame_byte(byte, now, step);
            break;
        case state::read:
            on_read_byte(byte, now, step);
            break;
        case state::checksum:
        case state::drain:
        case state::started:
            ignore(byte, step);
            break;
    }
    return step;
}

step_result simulated_bootloader::quiet_until(instant now) {
    step_result step;
    catch_up(now, step);
    return step;
}

void simulated_bootloader::reply(step_result& step, std::uint8_t byte, instant due) {
    if (silent_)
        return;
    step.replies.push_back({byte, due + faults_.reply_delay});
    replies_end_ = std::max(replies_end_, due + faults_.reply_delay);
}

void simulated_bootloader::ignore(std::uint8_t byte, step_result& step) {
    ++tally_.bytes_ignored;
    step.events.push_back("ignore " + hex(byte, 2));
}

void simulated_bootloader::answer_sync(instant now, step_result& step) {
    const instant due = now + faults_.sync_delay;
    for (unsigned i = 0; i < faults_.noise; ++i)
        reply(step, NOISE_BYTE, due);
    reply(step, REPLY_SYNC, due);
    step.events.push_back("sync");
}

void simulated_bootloader::on_search(std::uint8_t byte, instant now, step_result& step) {
    if (byte != CMD_SYNC) {
        ignore(byte, step);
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
    state_ = state::connected;
}

void simulated_bootloader::begin_frame(instant now, step_result& step) {
    ++block_;
    ++tally_.blocks;
    frame_.clear();
    frame_start_ = now;
    frame_last_ = now;
    state_ = state::frame;
    if (block_ == faults_.silent_from && !silent_) {
        silent_ = true;
        step.events.push_back("fault silent");
    }
}

void simulated_bootloader::begin_read(instant now) {
    request_.clear();
    frame_last_ = now;
    state_ = state::read;
}

void simulated_bootloader::on_connected(std::uint8_t byte, instant now, step_result& step) {
    if (byte == CMD_WRITE) {
        begin_frame(now, step);
    } else if (byte == CMD_READ && !faults_.no_read_command) {
        begin_read(now);
    } else if (byte == CMD_RUN) {
        on_run(now, step);
    } else if (byte == CMD_SYNC && faults_.answer_every_sync) {
        answer_sync(now, step);
    } else {
        ignore(byte, step);
    }
}

void simulated_bootloader::on_run(instant now, step_result& step) {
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
    reply(step, REPLY_DONE, now);
    start_program(step);
}

void simulated_bootloader::start_program(step_result& step) {
    step.events.push_back("start");
    state_ = state::started;
    ++tally_.sessions_started;
}

// The --drop fault: the frame's last byte never reaches the bootloader.
bool simulated_bootloader::lost_on_the_line(std::uint8_t byte, step_result& step) {
    const bool count_known = frame_.size() > COUNT_AT;
    const std::size_t length = count_known ? HEADER_SIZE + frame_[COUNT_AT] : 0;
    if (state_ != state::frame || block_ != faults_.drop || dropped_ || !count_known ||
        frame_.size() + 1 != length)
        return false;
    dropped_ = true;
    step.events.push_back("fault drop " + hex(byte, 2));
    return true;
}

void simulated_bootloader::on_frame_byte(std::uint8_t byte, instant now, step_result& step) {
    const bool count_known = frame_.size() > COUNT_AT;
    const std::size_t length = count_known ? HEADER_SIZE + frame_[COUNT_AT] : 0;
    if (block_ == faults_.corrupt && frame_.size() == HEADER_SIZE && length > HEADER_SIZE) {
        const std::uint8_t flipped = byte ^ 0x01;
        step.events.push_back("fault corrupt " + hex(byte, 2) + ' ' + hex(flipped, 2));
        byte = flipped;
    }
    if (lost_on_the_line(byte, step))
        return;
    frame_last_ = now;
    frame_.push_back(byte);
    // A wrong count leaves the frame's length unknown: it ends here, and the bytes that follow
    // are taken as between frames.
    if (frame_.size() == COUNT_AT + 1 && !count_valid(byte))
        finish_frame(now, step);
    else if (frame_.size() > COUNT_AT && frame_.size() == HEADER_SIZE + frame_[COUNT_AT])
        finish_frame(now, step);
}

void simulated_bootloader::on_read_byte(std::uint8_t byte, instant now, step_result& step) {
    frame_last_ = now;
    request_.push_back(byte);
    if (request_.size() == 3)
        answer_read_request(now, step);
}

// The reply is damaged after its check is made, as on its way to the host.
void simulated_bootloader::answer_read_request(instant now, step_result& step) {
    state_ = state::connected;
    const read_request request{request_[0], request_[1], request_[2]};
    request_.clear();
    ++tally_.reads;
    ++reads_;
    step.events.push_back("read " + hex(request.first(), 4) + ' ' + hex(request.count, 2));
    read_answer answer = answer_read(memory_, map_, request);
    if (!answer.event.empty())
        step.events.push_back(answer.event);
    const std::array<std::uint8_t, 2> check = read_check(request, answer.kind, answer.data);

    const bool corrupt = reads_ == faults_.corrupt_read ||
                         (faults_.corrupt_reads_from != 0 && reads_ >= faults_.corrupt_reads_from);
    if (corrupt && !answer.data.empty()) {
        const std::uint8_t flipped = answer.data[0] ^ 0x01;
        step.events.push_back("fault corrupt-read " + hex(answer.data[0], 2) + ' ' +
                              hex(flipped, 2));
        answer.data[0] = flipped;
    }
    std::vector<std::uint8_t> bytes = {answer.kind};
    bytes.insert(bytes.end(), answer.data.begin(), answer.data.end());
    bytes.insert(bytes.end(), check.begin(), check.end());
    if (reads_ == faults_.cut_read) {
        step.events.push_back("fault cut-read");
        bytes.resize(1 + answer.data.size() / 2);  // the kind and half of the words' bytes
    }
    // A refused read leaves the session as it was: its request came whole and has a fixed
    // length, so nothing of it is left on the line, and hexpush --read asks on at once after the
    // F3 that ends program memory.
    for (std::uint8_t b : bytes)
        reply(step, b, now);
}

// Refuses the frame when its count, its checksum or, with the firmware's map, a word's address
// is wrong; true when it did.
bool simulated_bootloader::refused(instant now, step_result& step) {
    std::string why;
    std::uint8_t answer = 0;
    if (!count_valid(frame_[COUNT_AT])) {
        why = "count";
        answer = REFUSE_COUNT;
    } else {
        unsigned sum = 0;
        for (std::size_t i = HEADER_SIZE; i < frame_.size(); ++i)
            sum += frame_[i];
        sum &= 0xFF;
        if (sum != frame_[3]) {
            why = "checksum " + hex(sum, 2);
            answer = REFUSE_CHECKSUM;
        } else {
            const std::uint32_t first = first_word(frame_);
            for (std::uint32_t a = first; a < first + word_count(frame_); ++a) {
                if (destination(map_, a).placement == placement_kind::refused) {
                    why = "address " + hex(a, 4);
                    answer = REFUSE_ADDRESS;
                    break;
                }
            }
        }
    }
    if (why.empty())
        return false;
    ++tally_.blocks_refused;
    step.events.push_back("refuse " + why);
    reply(step, answer, now);
    if (map_.firmware())
        drain_after_refusal();
    return true;
}

void simulated_bootloader::finish_frame(instant now, step_result& step) {
    state_ = state::connected;
    tally_.frame_time += now - frame_start_;
    tally_.frame_intervals += frame_.size();
    step.events.push_back(frame_event(frame_));

    if (faults_.hangup == hangup_point::block && block_ == faults_.hangup_block) {
        step.events.push_back("fault hangup");
        step.hang_up = true;
        return;
    }
    if (silent_ || refused(now, step))
        return;
    if (block_ == faults_.first_reply.block) {
        step.events.push_back("fault first-reply");
        reply(step, faults_.first_reply.byte, now);
        return;
    }

    reply(step, REPLY_DATA_OK, now);
    if (block_ == faults_.duplicate_reply) {
        step.events.push_back("fault duplicate-reply");
        reply(step, REPLY_DATA_OK, now);
    }
    const instant written = now + faults_.write_time * word_count(frame_);
    if (block_ == faults_.second_reply.block) {
        step.events.push_back("fault second-reply");
        reply(step, faults_.second_reply.byte, written);
        return;
    }
    write_words(step);
    reply(step, REPLY_DONE, written);
}

// On the whole chip every word is written as it comes; with a firmware's map, as the firmware
// writes them (firmware_writes.h), and only the words it skips are named here.
void simulated_bootloader::write_words(step_result& step) {
    const std::uint32_t first = first_word(frame_);
    const unsigned words = word_count(frame_);
    std::vector<word_run> runs;
    std::vector<placed_word> stored;
    for (unsigned i = 0; i < words; ++i) {
        const word_destination to = destination(map_, first + i);
        if (to.placement == placement_kind::stored) {
            const std::size_t at = HEADER_SIZE + 2 * i;
            const auto word = static_cast<std::uint16_t>((frame_[at] << 8) | frame_[at + 1]);
            if (map_.firmware()) {
                stored.push_back({to.address, word});
                continue;
            }
            memory_.write(to.address, word);
        } else {
            ++tally_.words_skipped;
        }
        if (!runs.empty() && runs.back().placement == to.placement &&
            runs.back().last + 1 == to.address)
            runs.back().last = to.address;
        else
            runs.push_back({to.placement, to.address, to.address});
    }
    if (map_.firmware()) {
        const std::vector<std::string> written =
            write_frame(memory_, map_, stored, session_.slot_brought);
        step.events.insert(step.events.end(), written.begin(), written.end());
        session_.frames = true;
    }
    for (const word_run& run : runs)
        step.events.push_back(run_event(run));
}

}  // namespace target
