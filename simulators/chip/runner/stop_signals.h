// The signals that steer hexpush-chip, taken as events on a descriptor (signalfd) instead of in
// handlers: SIGTERM, SIGINT and SIGHUP end it, SIGUSR1 resets the chip. Made before gpsim is
// started, so that no signal is lost; gpsim itself starts with them unblocked.
#ifndef HEXPUSH_SIMULATORS_CHIP_RUNNER_STOP_SIGNALS_H
#define HEXPUSH_SIMULATORS_CHIP_RUNNER_STOP_SIGNALS_H

namespace chip {

enum class signal_event { none, stop, reset };

class stop_signals {
  public:
    stop_signals();
    ~stop_signals();
    stop_signals(const stop_signals&) = delete;
    stop_signals& operator=(const stop_signals&) = delete;

    int fd() const { return fd_; }
    // The signal that has arrived, without blocking.
    signal_event next();

  private:
    int fd_ = -1;
};

}  // namespace chip

#endif
