// One case of the proof (see proof_run.h).
#include "tests/cut_proof/proof_run.h"

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "simulators/common/monotonic_seconds.h"
#include "tests/cut_proof/address_flip.h"
#include "tests/cut_proof/chip_memory.h"
#include "tests/cut_proof/host_play.h"
#include "tests/cut_proof/line_clock.h"
#include "tests/cut_proof/stop_signals.h"
#include "tests/support/session.h"

namespace cut_proof {

namespace {

constexpr uint8_t SYNC = 0xEA, SYNC_REPLY = 0xEB;
// A byte that the fixture's programs do not read, and that is no command.
constexpr uint8_t IGNORED_BY_PROGRAMS = 0x00;
// The entry window is about a second from a reset (docs/firmware.md); a board whose program
// has not started this long after a reset stays in its bootloader.
constexpr double WINDOW_PASSED_SECONDS = 2.0;
// hexpush-chip keeps the simulation to the wall clock for 0.5 s of simulated time after a byte
// of the host's; a reset this soon after the host's last write comes at most this long after
// it in simulated time too.
constexpr double PACED_SECONDS = 0.45;
// How long the host listens for what a board says right after the stream, and after its probe.
constexpr double QUIET_SECONDS = 0.1;
constexpr double PROBE_QUIET_SECONDS = 0.25;
// The wall-clock wait after a reset for the window to pass, at patience 1, and how many resets
// the host tries before it calls the simulation too slow. hexpush-chip may keep the simulation
// to the wall clock for seconds after the host's last byte, so the wait is longer than the
// simulated time it stands for.
constexpr double WINDOW_WALL_SECONDS = WINDOW_PASSED_SECONDS + 0.3;
constexpr int WINDOW_TRIES = 3;
constexpr double STARTED_SECONDS = 10.0;
constexpr double HEXPUSH_SECONDS = 60.0;
constexpr double BYTE_ON_LINE_SECONDS = 2.0;
// The calls with EA after a reset, as hexpush makes them, all inside the entry window (the
// simulation runs no faster than the wall clock then); the answer may come later, when the
// simulation runs behind the wall clock.
constexpr int ANSWER_CALLS = 3;
constexpr double ANSWER_CALL_SECONDS = 0.3;
constexpr double ANSWER_SECONDS = 10.0;

// What a board did after a reset, from the chip's bytes.
struct start_seen {
    enum { bootloader, program, silent, other } kind = silent;
    const program_file* file = nullptr;  // for a program: the file whose identity it sent
    std::vector<uint8_t> heard;
};

std::string bytes_text(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size() && i < 8; i++) {
        char hex[4];
        snprintf(hex, sizeof hex, "%02X", bytes[i]);
        text += (i ? " " : "") + std::string(hex);
    }
    return text + (bytes.size() > 8 ? " ..." : "");
}

// What the chip's bytes say: EB first, the bootloader answered; only one file's identity, that
// program runs; nothing, or anything else, a board that runs something that is neither.
start_seen seen_in(const std::vector<uint8_t>& bytes) {
    start_seen seen;
    seen.heard = bytes;
    if (bytes.empty())
        return seen;
    if (bytes[0] == SYNC_REPLY) {
        seen.kind = start_seen::bootloader;
        return seen;
    }
    // The first byte of a program just started may come to the host misread: the bootloader
    // hands over with RC6 an input, which gpsim takes for low, until the program drives it.
    for (size_t skip = 0; skip < 2 && skip < bytes.size(); skip++) {
        for (const program_file* file : {&file_a(), &file_b()}) {
            bool all = true;
            for (size_t i = skip; i < bytes.size(); i++)
                all = all && bytes[i] == file->identity;
            if (all) {
                seen.kind = start_seen::program;
                seen.file = file;
                return seen;
            }
        }
    }
    seen.kind = start_seen::other;
    return seen;
}

std::string seen_text(const start_seen& seen) {
    switch (seen.kind) {
        case start_seen::bootloader:
            return "the bootloader";
        case start_seen::program:
            return std::string("program ") + seen.file->name;
        case start_seen::silent:
            return "a silent program";
        case start_seen::other:
            return "a program that sent " + bytes_text(seen.heard);
    }
    return "?";
}

class case_runner {
  public:
    case_runner(const proof_case& c, double patience) : c_(c), patience_(patience) {}

    case_result run() {
        std::vector<std::string> options = {std::string("--chip=") + c_.chip->name,
                                            "--baud=" + std::to_string(BAUD), "--watch=rc7"};
        if (c_.run->old_program != &no_program())
            options.push_back("--load=" + c_.run->old_program->path);
        chip_ = std::make_unique<chip_process>(options);
        noted_ = std::make_unique<noted_chip>(chip_->process().pid());
        if (chip_->line().empty())
            return failed("hexpush-chip did not start: " + chip_->account());
        host_ = std::make_unique<host_end>(chip_->line());
        if (!host_->is_open())
            return failed("the chip's line could not be opened");

        // The old program runs, as on a board before its user resets it for the download.
        if (c_.run->old_program != &no_program() && !old_program_runs())
            return failed("the old program did not start before the download");
        if (c_.run->old_program != &no_program() && !paced_reset())
            return failed("hexpush-chip did not reset: " + chip_->account());

        const play_result played = play(*host_, *chip_, c_.run->stream, c_.what, patience_,
                                        c_.verify ? c_.run->new_program : nullptr);
        if (played.too_slow)
            return slow("the host's silence before its resend");
        played_ = played.ended;
        all_frames_ = played.frames_done == played.frames;

        // (a) A program that the stream started at once: its identity among what the chip
        // said before the reset (a refusal after a cut frame may come there too).
        const size_t before_reset = log_clock(chip_->log()).lines.size();
        host_->listen(QUIET_SECONDS, 2 * QUIET_SECONDS);
        const start_seen at_once = seen_in(log_clock(chip_->log()).sent_from(before_reset));
        if (at_once.kind == start_seen::program) {
            started_ = at_once;
            started_when_ = "at once";
        }

        // (a) What starts after a reset.
        start_seen after;
        if (!observe_reset(after))
            return slow("the entry window after the reset");
        const bool unseen_fault = !c_.verify && flips_frame_address(c_);
        std::string changed;  // a board that started one program at once and another later
        if (after.kind != start_seen::bootloader) {
            if (started_.kind == start_seen::program && after.file != started_.file)
                changed = seen_text(started_) + " started at once, then " + seen_text(after) +
                          " after a reset";
            // Two programs are one that differs from both files, when memory shows it below.
            if (!changed.empty() && !unseen_fault)
                return failed(changed);
            started_ = after;
            started_when_ = "after a reset";
            // (b) The bootloader answers EA after a reset.
            if (!bootloader_answers())
                return failed(seen_text(after) + " started after a reset, and the bootloader " +
                              "did not answer EA after the next reset");
        }
        if (!started_when_.empty()) {
            const std::string wrong = judge_start();
            // What no bootloader can see is noted, and the rest of the case still judged.
            if (!wrong.empty() && unseen_fault)
                undetectable_ = (changed.empty() ? "" : changed + "; ") + wrong;
            else if (!wrong.empty())
                return failed(wrong);
            else if (!changed.empty())
                return failed(changed + ", its memory as its file");
        }

        // (c) A full download then succeeds, starts the new program and leaves the file.
        host_->close_line();
        const program_file& next = *c_.run->new_program;
        const run_result download = run_hexpush(
            {"-P" + chip_->line(), "-S" + std::to_string(BAUD), next.path}, HEXPUSH_SECONDS);
        if (download.status != 0)
            return failed("the full download after it failed:\n" + download.out + download.err);
        host_->reopen();
        uint8_t byte = 0;
        if (!host_->receive(byte, STARTED_SECONDS * patience_) || byte != next.identity)
            return failed("after the full download the new program did not start");
        host_->close_line();
        if (!chip_->stop())
            return failed("hexpush-chip did not end: " + chip_->account());
        word_map dump;
        std::string error;
        if (!read_hex_words(chip_->folder() + "/dump.hex", dump, error))
            return failed("the dump: " + error);
        const std::string difference = dump_difference(dump, next, *c_.chip, misplaced_words(c_));
        if (!difference.empty())
            return failed("after the full download " + difference);

        case_result result;
        if (!undetectable_.empty()) {
            result.undetectable = true;
            result.what = played_ + "; " + undetectable_;
            return result;
        }
        result.passed = true;
        result.what = played_ + "; " +
                      (started_when_.empty() ? std::string("no program started")
                                             : seen_text(started_) + " started " + started_when_);
        return result;
    }

    void keep_log(const std::string& path) const {
        if (!chip_)
            return;
        std::ofstream out(path);
        for (const std::string& line : chip_->log())
            out << line << "\n";
    }

  private:
    case_result failed(const std::string& why) const {
        case_result result;
        result.what = (played_.empty() ? "" : "host: " + played_ + "; ") + why;
        return result;
    }

    case_result slow(const std::string& what) const {
        case_result result;
        result.too_slow = true;
        result.what = "the simulation ran too slowly to show " + what;
        return result;
    }

    // Resets the chip and, once the entry window has passed in simulated time, calls with EA:
    // false when the log cannot show that it passed before the call in WINDOW_TRIES resets.
    bool observe_reset(start_seen& seen) {
        int calls = 0;
        for (int attempt = 0; calls < WINDOW_TRIES && attempt < 2 * WINDOW_TRIES; attempt++) {
            // The first reset comes where the host's run left the chip, with nothing more
            // sent; after that the chip has had the call (or a reset), and a byte before the
            // reset changes nothing that a reset does not clear.
            host_->listen(0, 0);
            if (!(attempt == 0 ? chip_->reset() : paced_reset()))
                return false;
            const double paced = monotonic_seconds() - host_->last_write();
            if (paced >= PACED_SECONDS)
                continue;  // the host's run ended too long before for the log to tell
            usleep(static_cast<useconds_t>(WINDOW_WALL_SECONDS * patience_ * (1 << calls++) * 1e6));
            host_->send({SYNC});
            host_->listen(PROBE_QUIET_SECONDS, 2 * PROBE_QUIET_SECONDS);
            const log_clock clock(chip_->log());
            const size_t reset = clock.last("reset");
            uint64_t before = 0, after = 0;
            if (clock.edge_before(reset, before) && clock.edge_after(reset, after) &&
                (after - before) / CYCLES_PER_SECOND - paced >= WINDOW_PASSED_SECONDS) {
                seen = seen_in(clock.sent_from(reset));
                return true;
            }
        }
        return false;
    }

    // Whether the old program's identity comes: it starts once the entry window has passed.
    bool old_program_runs() {
        uint8_t byte = 0;
        const double end = monotonic_seconds() + STARTED_SECONDS * patience_;
        while (host_->receive(byte, end - monotonic_seconds())) {
            if (byte == c_.run->old_program->identity)
                return true;
        }
        return false;
    }

    // Resets a chip that runs a program, just after a byte of the host's that the program
    // takes no notice of: hexpush-chip then holds the simulation to the wall clock through the
    // reset, and the host's next byte comes well inside the entry window. The reset waits
    // until the byte has left the line (its stop bit's edge is in the log): a reset inside it
    // would leave the rest of it to the bootloader's USART.
    bool paced_reset() {
        const size_t lines = log_clock(chip_->log()).lines.size();
        host_->send({IGNORED_BY_PROGRAMS});
        const double end = monotonic_seconds() + BYTE_ON_LINE_SECONDS * patience_;
        for (;;) {
            const log_clock clock(chip_->log());
            size_t taken = clock.lines.size();
            for (size_t i = lines; i < clock.lines.size(); i++) {
                if (clock.lines[i] == "rx 00")
                    taken = i;
            }
            // 00 on the line: the start bit's falling edge, the stop bit's rising one.
            if (taken < clock.lines.size() && clock.edges_after(taken) >= 2)
                break;
            if (monotonic_seconds() > end)
                return false;
            usleep(1000);
        }
        host_->listen(0, 0);
        return chip_->reset();
    }

    // Resets the chip and calls with EA at once, inside the entry window: true when EB comes.
    bool bootloader_answers() {
        if (!paced_reset())
            return false;
        const double end = monotonic_seconds() + ANSWER_SECONDS * patience_;
        for (int call = 0; monotonic_seconds() < end; call++) {
            if (call < ANSWER_CALLS)
                host_->send({SYNC});
            uint8_t byte = 0;
            const double call_end = std::min(end, monotonic_seconds() + ANSWER_CALL_SECONDS);
            while (host_->receive(byte, call_end - monotonic_seconds())) {
                if (byte == SYNC_REPLY) {
                    host_->listen(QUIET_SECONDS, 2 * QUIET_SECONDS);
                    return true;
                }
            }
        }
        return false;
    }

    // With the bootloader's session open after bootloader_answers: whether the program that
    // started is exactly the old or the new one. A message when it is not.
    std::string judge_start() {
        std::map<uint32_t, uint16_t> words;
        std::string error;
        if (!read_memory(*host_, read_addresses(), words, error))
            return seen_text(started_) + " started " + started_when_ + ", and then " + error;
        const program_file& old_program = *c_.run->old_program;
        const program_file& new_program = *c_.run->new_program;
        const std::string as_old = read_difference(words, old_program);
        const std::string as_new = read_difference(words, new_program);
        const std::string start = seen_text(started_) + " started " + started_when_;
        if (started_.kind != start_seen::program)
            return start + ", memory " +
                   (as_old.empty()   ? std::string("as the old file")
                    : as_new.empty() ? std::string("as the new file")
                                     : "unlike the new file at " + as_new);
        if (started_.file != &old_program && started_.file != &new_program)
            return start + ", neither the old program nor the new one";
        const std::string& difference = started_.file == &old_program ? as_old : as_new;
        if (!difference.empty())
            return start + " with memory unlike its file at " + difference;
        if (c_.what.kind == fault_kind::cut && started_.file == &new_program && !all_frames_)
            return start + " though not every frame was written and accepted";
        return "";
    }

    const proof_case& c_;
    double patience_;
    std::unique_ptr<chip_process> chip_;
    std::unique_ptr<noted_chip> noted_;  // declared after chip_: gone before the chip ends
    std::unique_ptr<host_end> host_;
    std::string played_;
    bool all_frames_ = false;
    start_seen started_;
    std::string started_when_;
    std::string undetectable_;  // why the start failed (a), when only a flipped address did it
};

}  // namespace

case_result run_case(const proof_case& c, double patience, const std::string& keep_folder) {
    case_runner runner(c, patience);
    const case_result result = runner.run();
    if (!result.passed && !result.undetectable && !keep_folder.empty())
        runner.keep_log(keep_folder + "/" + case_name(c) + ".log");
    return result;
}

}  // namespace cut_proof
