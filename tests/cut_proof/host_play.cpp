// The host's side of a download with one fault on the line (see host_play.h).
#include "tests/cut_proof/host_play.h"

#include <stdio.h>
#include <unistd.h>

#include "tests/cut_proof/line_clock.h"
#include "tests/cut_proof/verify_step.h"

namespace cut_proof {

namespace {

// A reply of the chip's comes within a few milliseconds of simulated time, and the simulation
// runs no faster than the wall clock after a byte of the host's: a second is a silence.
constexpr double REPLY_SECONDS = 1.0;
// How long the host waits for EB before it calls again: hexpush waits two ticks, but a second
// EA while the first one's EB is on its way draws a second EB, which a simulation that runs
// behind the wall clock must not be led into.
constexpr double SEARCH_SECONDS = 3.0;
// How many EA the host sends before it gives up (hexpush never does); only a chip that has
// stopped answering EA ever needs more than two.
constexpr int SEARCH_CALLS = 10;
// The wall-clock time that the chip is given to run through hexpush's silence of
// NO_RESPONSE_SECONDS, at patience 1: hexpush-chip keeps to the wall clock for a few seconds
// after the host's last byte (4 s), then runs the idle chip many times faster than real time.
// The log's stamps then show whether it did.
constexpr double NO_RESPONSE_WALL_SECONDS = 7.0;

std::string hex_byte(uint8_t byte) {
    char text[8];
    snprintf(text, sizeof text, "%02X", byte);
    return text;
}

class player {
  public:
    player(host_end& host, const chip_process& chip, double patience,
           const program_file* verify_against)
        : host_(host), chip_(chip), patience_(patience), verify_against_(verify_against) {}

    // Waits for one reply: true with it in byte, false after the host gave up. last is the
    // byte the host sent last, which it sends again after a silence.
    bool reply(uint8_t last, uint8_t& byte) {
        if (host_.receive(byte, REPLY_SECONDS))
            return true;
        const size_t edges_before = log_clock(chip_.log()).edges();
        const double wall = NO_RESPONSE_WALL_SECONDS * patience_;
        if (host_.receive(byte, wall))
            return true;  // a late reply is taken whenever it comes, as hexpush takes it
        host_.send({last});
        const bool answered = host_.receive(byte, REPLY_SECONDS);
        const log_clock clock(chip_.log());
        if (edges_before == 0 || clock.edges() <= edges_before ||
            clock.edge(edges_before) - clock.edge(edges_before - 1) <
                NO_RESPONSE_SECONDS * CYCLES_PER_SECOND)
            result_.too_slow = true;
        if (!answered)
            result_.ended = "no response, also after " + hex_byte(last) + " sent again";
        return answered;
    }

    play_result run(const host_stream& stream, const fault& what) {
        for (const turn& t : stream.turns)
            result_.frames += t.kind == turn_kind::frame ? 1 : 0;
        for (const turn& t : stream.turns) {
            if (t.kind == turn_kind::run && verify_against_ != nullptr) {
                const verify_outcome outcome = verify_step(host_, *verify_against_);
                verify_text_ = outcome.text;
                if (!outcome.matches) {
                    result_.ended = outcome.text + ", no ED";
                    return result_;
                }
                result_.verified = true;
            }
            std::vector<uint8_t> out;
            bool cut = false;
            for (size_t i = 0; i < t.bytes.size(); i++) {
                const size_t position = t.first + i;
                if (what.kind == fault_kind::cut && position > what.at) {
                    cut = true;
                    break;
                }
                if (position != what.at || what.kind == fault_kind::cut) {
                    out.push_back(t.bytes[i]);
                } else if (what.kind == fault_kind::flip) {
                    out.push_back(t.bytes[i] ^ FLIP_MASK);
                } else if (what.kind == fault_kind::twice) {
                    out.push_back(t.bytes[i]);
                    out.push_back(t.bytes[i]);
                }
            }
            if (!out.empty())
                host_.send(out);
            if (cut) {
                result_.ended = after_verify("cut");
                return result_;
            }
            if (!replies(t))
                return result_;
            if (what.kind == fault_kind::cut && what.at < t.first + t.bytes.size()) {
                result_.ended = after_verify("cut");
                return result_;
            }
        }
        result_.ended = after_verify("complete");
        return result_;
    }

  private:
    // How the run ended, after what the verify step saw when it came first.
    std::string after_verify(const std::string& ended) const {
        return verify_text_.empty() ? ended : verify_text_ + ", " + ended;
    }

    // The replies to turn t, as hexpush takes them; false when the host's run ends here.
    bool replies(const turn& t) {
        uint8_t byte = 0;
        if (t.kind == turn_kind::search) {
            for (int call = 1; call <= SEARCH_CALLS; call++) {
                if (host_.receive(byte, SEARCH_SECONDS * patience_) && byte == 0xEB)
                    return true;
                if (call < SEARCH_CALLS)
                    host_.send({0xEA});
            }
            result_.ended = "no EB to " + std::to_string(SEARCH_CALLS) + " EA";
            return false;
        }
        for (const uint8_t expected : replies_of(t.kind)) {
            if (!reply(t.bytes.back(), byte))
                return false;
            if (byte != expected) {
                result_.ended = "wrong reply " + hex_byte(byte) + " for " + hex_byte(expected);
                return false;
            }
        }
        if (t.kind == turn_kind::frame)
            result_.frames_done++;
        else
            result_.run_done = true;
        return true;
    }

    host_end& host_;
    const chip_process& chip_;
    double patience_;
    const program_file* verify_against_;
    std::string verify_text_;
    play_result result_;
};

}  // namespace

play_result play(host_end& host, const chip_process& chip, const host_stream& stream,
                 const fault& what, double patience, const program_file* verify_against) {
    return player(host, chip, patience, verify_against).run(stream, what);
}

}  // namespace cut_proof
