// A scripted bootloader on the machine double's line. It follows the bytes that the host writes
// to THR command by command and schedules its answer to each command a given number of ticks
// after the command's last byte. Bytes that are no command (a retransmitted byte, say) are
// ignored. Unscripted, it answers as a working bootloader does.
#ifndef HEXPUSH_TESTS_SUPPORT_SCRIPTED_PEER_H
#define HEXPUSH_TESTS_SUPPORT_SCRIPTED_PEER_H

#include <stdint.h>

#include <functional>
#include <vector>

#include "protocol/codes.h"
#include "tests/support/machine_double.h"

struct peer_answer {
    std::vector<uint8_t> bytes;  // empty: no answer
    uint32_t delay = 1;          // ticks after the command
};

class scripted_peer {
  public:
    // Answers to the k-th CMD_SYNC and the k-th block frame; past the end of a list every command
    // is answered as a working bootloader does.
    std::vector<peer_answer> sync_answers;
    std::vector<peer_answer> frame_answers;
    peer_answer run_answer{{REPLY_DONE}};

    std::vector<uint32_t> sync_ticks;  // the tick at which each CMD_SYNC went out
    // Runs as each CMD_SYNC goes out, before its answer is on the line.
    std::function<void()> on_sync;

    void attach() {
        machine_double::machine().on_send = [this](uint8_t b) { take(b); };
    }

  private:
    std::vector<uint8_t> frame_;

    void take(uint8_t b) {
        if (!frame_.empty()) {
            frame_.push_back(b);
            if (frame_.size() >= 5 && frame_.size() == 5u + frame_[3]) {
                frame_.clear();
                answer(frame_answers, frames_++, {REPLY_DATA_OK, REPLY_DONE});
            }
            return;
        }
        if (b == CMD_SYNC) {
            sync_ticks.push_back(machine_double::machine().tick);
            if (on_sync)
                on_sync();
            answer(sync_answers, syncs_++, {REPLY_SYNC});
        } else if (b == CMD_WRITE) {
            frame_.push_back(b);
        } else if (b == CMD_RUN) {
            schedule(run_answer);
        }
    }

    static void answer(const std::vector<peer_answer>& script, size_t index,
                       std::vector<uint8_t> usual) {
        schedule(index < script.size() ? script[index] : peer_answer{usual});
    }

    static void schedule(const peer_answer& a) {
        for (uint8_t r : a.bytes)
            machine_double::receive_at(machine_double::machine().tick + a.delay, r);
    }

    size_t syncs_ = 0;
    size_t frames_ = 0;
};

#endif
