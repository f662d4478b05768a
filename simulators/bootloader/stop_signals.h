// SIGTERM and SIGINT end the target cleanly rather than killing it. They are held back except
// while the target waits in ppoll, so a signal can't arrive between the check and the wait.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_STOP_SIGNALS_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_STOP_SIGNALS_H

#include <signal.h>

namespace target {

class stop_signals {
  public:
    stop_signals();
    stop_signals(const stop_signals&) = delete;
    stop_signals& operator=(const stop_signals&) = delete;

    bool requested() const;
    // The signal mask to wait with: the one the process had, with these two let through.
    const sigset_t* wait_mask() const { return &wait_mask_; }

  private:
    sigset_t wait_mask_;
};

}  // namespace target

#endif
