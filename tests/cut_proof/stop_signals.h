// Ending the proof early ends its chips too. Each run's hexpush-chip is noted here while it runs;
// SIGINT, SIGTERM or SIGHUP to the proof passes SIGTERM to every chip noted (which ends its gpsim
// and leaves nothing behind) and then ends the proof with that signal. Ctrl-C in a terminal
// reaches the chips by itself; a signal sent to the proof alone would leave them running.
#ifndef HEXPUSH_TESTS_CUT_PROOF_STOP_SIGNALS_H
#define HEXPUSH_TESTS_CUT_PROOF_STOP_SIGNALS_H

#include <sys/types.h>

namespace cut_proof {

void end_chips_on_stop_signals();

// A chip's process, noted for as long as the object lives.
class noted_chip {
  public:
    explicit noted_chip(pid_t pid);
    ~noted_chip();
    noted_chip(const noted_chip&) = delete;
    noted_chip& operator=(const noted_chip&) = delete;

  private:
    int slot_ = -1;
};

}  // namespace cut_proof

#endif
