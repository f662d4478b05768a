// Holds the simulation to the wall clock when asked: at each call it sleeps until real time has
// caught up with the simulated time. A simulation that falls behind (a slow machine, a stopped
// process) starts again from where it is instead of racing to make the time up.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_REAL_TIME_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_REAL_TIME_H

namespace chip {

class real_time {
  public:
    // simulated_seconds: the simulation's time now.
    void hold(double simulated_seconds);

  private:
    bool anchored_ = false;
    double wall_at_anchor_ = 0, simulated_at_anchor_ = 0;
};

}  // namespace chip

#endif
