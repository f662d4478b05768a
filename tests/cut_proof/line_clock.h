// What the chip's own clock says about the host's bytes. hexpush-chip watches the chip's RX pin
// (--watch=rc7), so every byte of the host's is in its log as edges stamped with the chip's
// instruction cycle; the log's other events (reset, tx) fall between them in order. So the
// simulated time between a byte of the host's and a reset, or between two bytes, is read off
// the log, whatever the simulation's speed against the wall clock was.
#ifndef HEXPUSH_TESTS_CUT_PROOF_LINE_CLOCK_H
#define HEXPUSH_TESTS_CUT_PROOF_LINE_CLOCK_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

namespace cut_proof {

// The chip's instruction cycles per second: the proof runs it at 20 MHz.
constexpr double CYCLES_PER_SECOND = 20e6 / 4;

struct log_clock {
    std::vector<std::string> lines;
    explicit log_clock(std::vector<std::string> log) : lines(std::move(log)) {}

    // The index of the last line that is exactly event; lines.size() when there is none.
    size_t last(const std::string& event) const;
    // The cycle of the last edge before line index, and of the first at or after it; false when
    // there is none.
    bool edge_before(size_t index, uint64_t& cycle) const;
    bool edge_after(size_t index, uint64_t& cycle) const;
    // The bytes of the chip's tx events from line index on, but for those with a framing
    // error: the bootloader's hand-over to a program leaves TX low for a moment, which the
    // host's end takes for a broken byte.
    std::vector<uint8_t> sent_from(size_t index) const;
    // The number of edge events after line index.
    size_t edges_after(size_t index) const;
    // The number of edge events in the log.
    size_t edges() const;
    // The cycle of the edge with this number (from 0).
    uint64_t edge(size_t number) const;
};

}  // namespace cut_proof

#endif
