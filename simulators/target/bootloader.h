// The simulated bootloader's behaviour, byte by byte and free of any I/O: each received byte goes
// in with the instant it was taken off the line, and out come the bytes the chip sends back, each
// with the instant it is due, plus the events for the log. The caller sends replies in order.
//
// States: search (waiting for a sync), connected (taking commands), frame (collecting a block
// frame) and started (the loaded program runs; the bootloader hears nothing more).
#ifndef HEXPUSH_SIMULATORS_TARGET_BOOTLOADER_H
#define HEXPUSH_SIMULATORS_TARGET_BOOTLOADER_H

#include <cstdint>
#include <string>
#include <vector>

#include "simulators/target/clock.h"
#include "simulators/target/faults.h"
#include "simulators/target/firmware_map.h"
#include "simulators/target/memory.h"

namespace target {

struct Reply {
    std::uint8_t byte;
    Instant due;
};

struct Step {
    std::vector<Reply> replies;
    std::vector<std::string> events;  // log lines, without the rx line of the byte itself
    bool hang_up = false;             // close the line now, before any reply
};

// Counts over the whole run, all sessions together.
struct Tally {
    unsigned long bytes_ignored = 0;
    unsigned long blocks = 0;
    unsigned long blocks_refused = 0;
    unsigned long words_skipped = 0;     // accepted and not written (the firmware's map only)
    unsigned long sessions_started = 0;  // sessions whose program was started
    // From each frame's first byte to its last, for the received byte rate.
    Instant frame_time{0};
    unsigned long frame_intervals = 0;
};

class Bootloader {
  public:
    explicit Bootloader(const Faults& faults, MemoryMap map = MemoryMap::whole_chip)
        : faults_(faults), map_(map) {}

    Step feed(std::uint8_t byte, Instant now);

    // A new session is a chip reset: back to the search, faults counted afresh. Memory stays,
    // as flash and EEPROM do.
    void new_session();

    const Memory& memory() const { return memory_; }
    const Tally& tally() const { return tally_; }

  private:
    enum class State { search, connected, frame, started };

    void on_search(std::uint8_t byte, Instant now, Step& step);
    void on_connected(std::uint8_t byte, Instant now, Step& step);
    void on_run(Instant now, Step& step);
    void on_frame_byte(std::uint8_t byte, Instant now, Step& step);
    void finish_frame(Instant now, Step& step);
    bool refused(Instant now, Step& step);
    void write_words(Step& step);
    void answer_sync(Instant now, Step& step);
    void ignore(std::uint8_t byte, Step& step);
    void reply(Step& step, std::uint8_t byte, Instant due) const;

    Faults faults_;
    MemoryMap map_;
    Memory memory_;
    Tally tally_;
    State state_ = State::search;
    unsigned syncs_seen_ = 0;
    unsigned block_ = 0;  // the frame under way or last taken
    bool silent_ = false;
    bool dropped_ = false;             // the --drop fault has taken its byte in this session
    std::vector<std::uint8_t> frame_;  // the bytes after kWrite
    Instant frame_start_{0};
};

}  // namespace target

#endif
