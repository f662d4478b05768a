// The simulated bootloader's behaviour, byte by byte and free of any I/O: each received byte goes
// in with the instant it was taken off the line, and out come the bytes the chip sends back, each
// with the instant it is due, plus the events for the log. The caller sends replies in order.
//
// States: search (waiting for a sync), connected (taking commands), frame (collecting a block
// frame), read (collecting a read request's three bytes) and started (the loaded program runs;
// the bootloader hears nothing more). With --echo or --garble no bootloader runs at all: every
// byte is answered by that fault alone.
//
// A read request is answered as read_command.h says and changes nothing: not the memory, not
// the marker, not the count of blocks. Without the read command its bytes are taken as any
// bytes between frames are.
//
// With a firmware's map the bootloader writes as that firmware does (firmware_writes.h): the
// program starts only with its download marker done, and a frame or a read request whose next
// byte does not come within FRAME_GAP of the one before is dropped and refused with
// REFUSE_INCOMPLETE, at the instant the gap ends. A byte that comes later does that first; a line
// that stays quiet needs the caller to say so: quiet_until at frame_deadline, when it has no byte
// before it.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_BOOTLOADER_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_BOOTLOADER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulators/bootloader/clock.h"
#include "simulators/bootloader/faults.h"
#include "simulators/bootloader/firmware_map.h"
#include "simulators/bootloader/memory.h"

namespace target {

// The firmware's limit on the wait for a frame's next byte.
constexpr instant FRAME_GAP = std::chrono::milliseconds(40);

struct due_reply {
    std::uint8_t byte;
    instant due;
};

struct step_result {
    std::vector<due_reply> replies;
    std::vector<std::string> events;  // log lines, without the rx line of the byte itself
    bool hang_up = false;             // close the line now, before any reply
};

// Counts over the whole run, all sessions together.
struct run_tally {
    unsigned long bytes_ignored = 0;
    unsigned long blocks = 0;
    unsigned long blocks_refused = 0;
    unsigned long reads = 0;             // read requests answered, whatever the answer
    unsigned long words_skipped = 0;     // accepted and not written (the firmware's map only)
    unsigned long sessions_started = 0;  // sessions whose program was started
    // From each frame's first byte to its last, for the received byte rate.
    instant frame_time{0};
    unsigned long frame_intervals = 0;
};

class simulated_bootloader {
  public:
    explicit simulated_bootloader(const fault_settings& faults, const memory_map& map = {})
        : faults_(faults), map_(map) {}

    step_result feed(std::uint8_t byte, instant now);

    // With a firmware's map and a frame or a read request under way: the instant it is dropped
    // unless a byte comes before it.
    std::optional<instant> frame_deadline() const;
    // No byte has come up to now: a frame whose deadline has passed is dropped.
    step_result quiet_until(instant now);

    // A new session is a chip reset: back to the search, faults counted afresh. Memory stays,
    // as flash and EEPROM do.
    void new_session();

    const memory_contents& memory() const { return memory_; }
    const run_tally& tally() const { return tally_; }

  private:
    enum class state { search, connected, frame, read, started };

    void on_search(std::uint8_t byte, instant now, step_result& step);
    void on_connected(std::uint8_t byte, instant now, step_result& step);
    void on_run(instant now, step_result& step);
    void on_frame_byte(std::uint8_t byte, instant now, step_result& step);
    void on_read_byte(std::uint8_t byte, instant now, step_result& step);
    void answer_read_request(instant now, step_result& step);
    void drop_overdue_frame(instant now, step_result& step);
    void finish_frame(instant now, step_result& step);
    bool refused(instant now, step_result& step);
    void write_words(step_result& step);
    void answer_sync(instant now, step_result& step);
    void ignore(std::uint8_t byte, step_result& step);
    void reply(step_result& step, std::uint8_t byte, instant due) const;

    fault_settings faults_;
    memory_map map_;
    memory_contents memory_;
    run_tally tally_;
    state state_ = state::search;
    unsigned syncs_seen_ = 0;
    unsigned block_ = 0;  // the frame under way or last taken
    bool silent_ = false;
    bool dropped_ = false;             // the --drop fault has taken its byte in this session
    std::size_t garbled_ = 0;          // the bytes that --garble has answered in this session
    std::vector<std::uint8_t> frame_;  // the bytes after CMD_WRITE
    instant frame_start_{0};
    // When the last byte so far of the frame or read request came, its command byte first.
    instant frame_last_{0};
    std::vector<std::uint8_t> request_;  // the bytes after CMD_READ
    unsigned reads_ = 0;                 // the read requests answered in this session
};

}  // namespace target

#endif
