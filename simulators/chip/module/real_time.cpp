// The throttle (see real_time.h).
#include "simulators/chip/module/real_time.h"

#include <time.h>

#include "simulators/common/monotonic_seconds.h"

namespace chip {

namespace {

// Sleeps shorter than this are left to gather: a sleep costs more than it saves.
constexpr double MIN_SLEEP = 0.0005;
// Behind by more than this, the simulation starts a new reckoning.
constexpr double MAX_LAG = 0.1;

}  // namespace

void real_time::hold(double simulated_seconds) {
    const double wall = monotonic_seconds();
    if (!anchored_) {
        anchored_ = true;
        wall_at_anchor_ = wall;
        simulated_at_anchor_ = simulated_seconds;
        return;
    }
    const double ahead = (simulated_seconds - simulated_at_anchor_) - (wall - wall_at_anchor_);
    if (ahead < -MAX_LAG) {
        wall_at_anchor_ = wall;
        simulated_at_anchor_ = simulated_seconds;
    } else if (ahead > MIN_SLEEP) {
        timespec pause;
        pause.tv_sec = static_cast<time_t>(ahead);
        pause.tv_nsec = static_cast<long>((ahead - static_cast<double>(pause.tv_sec)) * 1e9);
        nanosleep(&pause, nullptr);
    }
}

}  // namespace chip
