// The host's stream of a download, from hexpush's own bytes (see stream.h).
#include "tests/cut_proof/stream.h"

#include <stdio.h>

#include "tests/support/session.h"
#include "tests/support/target_process.h"

namespace cut_proof {

namespace {

constexpr uint8_t SYNC = 0xEA, SYNC_REPLY = 0xEB, WRITE = 0xE3, DATA_OK = 0xE7, DONE = 0xE4,
                  RUN = 0xED;
constexpr size_t FRAME_HEADER = 5;  // E3, address high and low, count, checksum

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

size_t host_stream::size() const {
    return turns.empty() ? 0 : turns.back().first + turns.back().bytes.size();
}

const turn& host_stream::turn_at(size_t position) const {
    for (const turn& t : turns) {
        if (position < t.first + t.bytes.size())
            return t;
    }
    return turns.back();
}

uint8_t host_stream::byte_at(size_t position) const {
    const turn& t = turn_at(position);
    return t.bytes[position - t.first];
}

std::vector<uint8_t> replies_of(turn_kind kind) {
    switch (kind) {
        case turn_kind::search:
            return {SYNC_REPLY};
        case turn_kind::frame:
            return {DATA_OK, DONE};
        case turn_kind::run:
            return {DONE};
    }
    return {};
}

std::vector<uint8_t> sent_bytes_of(const std::string& debug_output) {
    std::vector<uint8_t> sent;
    for (size_t at = debug_output.find('['); at != std::string::npos;
         at = debug_output.find('[', at + 1)) {
        if (at + 3 >= debug_output.size() || debug_output[at + 3] != ']')
            continue;
        const int high = hex_digit(debug_output[at + 1]), low = hex_digit(debug_output[at + 2]);
        if (high >= 0 && low >= 0)
            sent.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return sent;
}

host_stream stream_of_sent_bytes(const std::vector<uint8_t>& sent, std::string& error) {
    host_stream stream;
    size_t at = 0;
    while (at < sent.size() && sent[at] == SYNC)
        at++;
    if (at == 0) {
        error = "the download does not begin with EA";
        return {};
    }
    stream.turns.push_back({turn_kind::search, {SYNC}, 0, 0});
    size_t position = 1;
    while (at < sent.size() && sent[at] == WRITE) {
        if (at + FRAME_HEADER > sent.size() || at + FRAME_HEADER + sent[at + 3] > sent.size()) {
            error = "a frame is cut short";
            return {};
        }
        const size_t length = FRAME_HEADER + sent[at + 3];
        turn frame{turn_kind::frame,
                   std::vector<uint8_t>(sent.begin() + static_cast<long>(at),
                                        sent.begin() + static_cast<long>(at + length)),
                   position, static_cast<uint32_t>(sent[at + 1] << 8 | sent[at + 2])};
        stream.turns.push_back(frame);
        at += length;
        position += length;
    }
    if (at + 1 != sent.size() || sent[at] != RUN) {
        error = "the frames are not followed by ED alone";
        return {};
    }
    stream.turns.push_back({turn_kind::run, {RUN}, position, 0});
    return stream;
}

host_stream capture_stream(const std::string& file, std::string& error) {
    target_process target({"--baud", "115200"});
    if (target.line().empty()) {
        error = "hexpush-target did not start";
        return {};
    }
    const run_result run = run_hexpush({"-P" + target.line(), "-S115200", "-DEBUG_MODE=2", file});
    if (run.status != 0) {
        error = "hexpush did not download " + file + " into hexpush-target:\n" + run.out + run.err;
        return {};
    }
    return stream_of_sent_bytes(sent_bytes_of(run.out), error);
}

std::string where(const host_stream& stream, size_t position) {
    const turn& t = stream.turn_at(position);
    char text[96];
    const unsigned byte = static_cast<unsigned>(stream.byte_at(position));
    switch (t.kind) {
        case turn_kind::search:
            snprintf(text, sizeof text, "the search's EA");
            break;
        case turn_kind::run:
            snprintf(text, sizeof text, "the run command ED");
            break;
        case turn_kind::frame:
            snprintf(text, sizeof text, "frame %04X, its byte %zu of %zu (%02X)",
                     static_cast<unsigned>(t.address), position - t.first + 1, t.bytes.size(),
                     byte);
            break;
    }
    return text;
}

}  // namespace cut_proof
