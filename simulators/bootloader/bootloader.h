// The simulated bootloader's behaviour, byte by byte and free of any I/O: each received byte goes
// in with the instant it was taken off the line, and out come the bytes the chip sends back, each
// with the instant it is due, plus the events for the log. The caller sends replies in order.
//
// States: search (waiting for a sync), connected (taking commands), frame (collecting a block
// frame), read (collecting a read request's three bytes), checksum (collecting a checksum
// request's three), drain (dropping bytes after a refusal) and started (the loaded program runs;
// the bootloader hears nothing more). With --echo or --garble no bootloader runs at all: every
// byte is answered by that fault alone.
//
// A read request is answered as read_command.h says and changes nothing: not the memory, not
// the marker, not the count of blocks. Without the read command its bytes are taken as any
// bytes between frames are.
//
// With a firmware's map the bootloader is that firmware's command loop (firmware_session.h): it
// writes as the firmware does (firmware_writes.h), keeps its sessions and their clean-session
// rule, answers the identity and checksum commands, and has a clock of its own: a frame or a
// request whose next byte does not come within FRAME_GAP of the one before is dropped, a refusal
// drains the line until it has been quiet for FRAME_GAP, and after the idle time with no byte the
// session closes and a complete program starts. Such an instant is due whether or not a byte
// comes: a byte that comes later has it happen first, and a line that stays quiet needs the
// caller to say so: quiet_until at deadline, when it has no byte before it.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_BOOTLOADER_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_BOOTLOADER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulators/bootloader/clock.h"
#include "simulators/bootloader/faults.h"
#include "simulators/bootloader/firmware_map.h"
#include "simulators/bootloader/firmware_session.h"
#include "simulators/bootloader/memory.h"

namespace target {

// The firmware's limit on the wait for a frame's next byte, and the quiet that ends a drain.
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
    // idle: with a firmware's map, the silence after which a session closes (the firmware's
    // IDLE_MS).
    explicit simulated_bootloader(const fault_settings& faults, const memory_map& map = {},
                                  instant idle = DEFAULT_IDLE)
        : faults_(faults), map_(map), idle_(idle) {
        new_session();
    }

    step_result feed(std::uint8_t byte, instant now);

    // With a firmware's map: the next instant at which something happens unless a byte comes
    // before it (a frame or a request dropped, a drain's end, the idle end).
    std::optional<instant> deadline() const;
    // No byte has come up to now: what was due meanwhile happens.
    step_result quiet_until(instant now);

    // A new session is a chip reset: back to the search (with a firmware's map: its command loop,
    // the session closed, the first byte taken as within the entry window), faults counted
    // afresh. Memory stays, as flash and EEPROM do.
    void new_session();

    const memory_contents& memory() const { return memory_; }
    const run_tally& tally() const { return tally_; }

  private:
    enum class state { search, connected, frame, read, checksum, drain, started };

    void on_search(std::uint8_t byte, instant now, step_result& step);
    void on_connected(std::uint8_t byte, instant now, step_result& step);
    void on_run(instant now, step_result& step);
    void on_frame_byte(std::uint8_t byte, instant now, step_result& step);
    bool lost_on_the_line(std::uint8_t byte, step_result& step);
    void on_read_byte(std::uint8_t byte, instant now, step_result& step);
    void begin_frame(instant now, step_result& step);
    void begin_read(instant now);
    void answer_read_request(instant now, step_result& step);
    void finish_frame(instant now, step_result& step);
    bool refused(instant now, step_result& step);
    void write_words(step_result& step);
    void answer_sync(instant now, step_result& step);
    void ignore(std::uint8_t byte, step_result& step);
    void reply(step_result& step, std::uint8_t byte, instant due);

    // The firmware's command loop and its clock (firmware_loop.cpp).
    void on_firmware_byte(std::uint8_t byte, instant now, step_result& step);
    void on_firmware_command(std::uint8_t byte, instant now, bool after_a_gap, step_result& step);
    void on_firmware_sync(instant now, step_result& step);
    void on_firmware_run(instant now, step_result& step);
    void on_stray(std::uint8_t byte, instant now, step_result& step);
    void on_checksum_byte(std::uint8_t byte, instant now, step_result& step);
    void answer_identity(instant now, step_result& step);
    void answer_checksum_request(instant now, step_result& step);
    bool is_command(std::uint8_t byte) const;
    void refuse(std::uint8_t answer, const std::string& why, instant now, step_result& step);
    void drain_after_refusal();
    void catch_up(instant now, step_result& step);
    void take_due(instant at, step_result& step);
    void start_program(step_result& step);

    fault_settings faults_;
    memory_map map_;
    instant idle_;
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
    // When the last byte so far of the frame or request came, its command byte first.
    instant frame_last_{0};
    std::vector<std::uint8_t> request_;  // the bytes after CMD_READ or CMD_CHECKSUM
    unsigned reads_ = 0;                 // the read requests answered in this session

    // With a firmware's map.
    firmware_session session_;
    bool heard_ = false;      // a byte has come since the reset
    instant last_heard_{0};   // when the last byte came
    instant idle_from_{0};    // since when the command loop has counted silence
    instant replies_end_{0};  // when the last reply so far is due
};

}  // namespace target

#endif
