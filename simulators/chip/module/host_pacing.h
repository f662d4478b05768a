// Keeps the host's pauses as long for the chip as they are for the host. The simulation runs as
// fast as it can, often several times faster than real time, so a pause of a few milliseconds
// between two of the host's writes (a host descheduled under load) would become tens of
// simulated milliseconds: long enough for the firmware to give up on a frame. So, reckoned from
// each byte taken from the host, the simulation may run no faster than the wall clock while the
// line from the host is idle, for up to a window of simulated time after that byte; then it runs
// free again. The caller waits the time that ahead() gives, and only while nothing of the host's
// is waiting or being sent: bytes already written go out at the line's speed, however fast.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_HOST_PACING_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_HOST_PACING_H

namespace chip {

class host_pacing {
  public:
    explicit host_pacing(double window_seconds) : window_(window_seconds) {}
    // A byte has been taken from the host; simulated: the simulation's time now.
    void byte_taken(double simulated_seconds);
    // The wall-clock seconds to wait now, at simulated_seconds, for the wall clock to catch up
    // with the simulation since the last byte; 0 when it has, or outside the window.
    double ahead(double simulated_seconds);

  private:
    double window_;
    bool armed_ = false;
    double wall_at_byte_ = 0, simulated_at_byte_ = 0;
};

}  // namespace chip

#endif
