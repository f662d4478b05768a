// The chips ended with the proof (see stop_signals.h).
#include "tests/cut_proof/stop_signals.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace cut_proof {

namespace {

// More than the runs that go at once on any machine; a chip beyond them is not noted.
constexpr int SLOTS = 256;
std::atomic<pid_t> chips[SLOTS];

void end_chips(int signal_number) {
    for (std::atomic<pid_t>& chip : chips) {
        const pid_t pid = chip.load();
        if (pid > 0)
            kill(pid, SIGTERM);
    }
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

}  // namespace

void end_chips_on_stop_signals() {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP})
        signal(signal_number, end_chips);
}

noted_chip::noted_chip(pid_t pid) {
    for (int i = 0; i < SLOTS && pid > 0; i++) {
        pid_t empty = 0;
        if (chips[i].compare_exchange_strong(empty, pid)) {
            slot_ = i;
            return;
        }
    }
}

noted_chip::~noted_chip() {
    if (slot_ >= 0)
        chips[slot_].store(0);
}

}  // namespace cut_proof
