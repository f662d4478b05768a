// The host's byte stream of a download, as hexpush sends it, cut into the turns of the protocol
// (docs/protocol.md): the search's EA, each block's frame, the run command ED. Each turn says
// which replies the host then waits for. The stream is taken from hexpush itself: a run with
// -DEBUG_MODE=2 against hexpush-target shows every byte it sends, and that is the stream.
#ifndef HEXPUSH_TESTS_CUT_PROOF_STREAM_H
#define HEXPUSH_TESTS_CUT_PROOF_STREAM_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace cut_proof {

enum class turn_kind { search, frame, run };

struct turn {
    turn_kind kind;
    std::vector<uint8_t> bytes;
    size_t first = 0;      // the position of its first byte in the stream
    uint32_t address = 0;  // a frame's first word
};

struct host_stream {
    std::vector<turn> turns;
    size_t size() const;
    // The turn that holds the byte at position.
    const turn& turn_at(size_t position) const;
    uint8_t byte_at(size_t position) const;
};

// The replies that the host waits for after a turn, in order.
std::vector<uint8_t> replies_of(turn_kind kind);

// The bytes that hexpush sends in its -DEBUG_MODE=2 output (each as [XX]), cut into turns: one
// search EA (the last of the search), the frames, ED. Empty, with a message in error, when they
// are not such a download.
host_stream stream_of_sent_bytes(const std::vector<uint8_t>& sent, std::string& error);
std::vector<uint8_t> sent_bytes_of(const std::string& debug_output);

// Runs hexpush -DEBUG_MODE=2 with file against hexpush-target and gives its stream; empty, with
// a message in error, when the run fails.
host_stream capture_stream(const std::string& file, std::string& error);

// "frame 0040, its byte 3 of 21" and the like: where position lies, for messages.
std::string where(const host_stream& stream, size_t position);

}  // namespace cut_proof

#endif
