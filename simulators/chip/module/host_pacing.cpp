// Pacing the simulation after the host's bytes (see host_pacing.h).
#include "simulators/chip/module/host_pacing.h"

#include "simulators/common/monotonic_seconds.h"

namespace chip {

namespace {

// Less than this ahead is left to gather: a wait costs more than it saves, and half a
// millisecond is nothing to a pause that matters (the firmware's frame gap is 40 ms).
constexpr double MIN_WAIT = 0.0005;

}  // namespace

void host_pacing::byte_taken(double simulated_seconds) {
    armed_ = true;
    wall_at_byte_ = monotonic_seconds();
    simulated_at_byte_ = simulated_seconds;
}

double host_pacing::ahead(double simulated_seconds) {
    if (!armed_)
        return 0;
    const double simulated = simulated_seconds - simulated_at_byte_;
    if (simulated > window_) {
        armed_ = false;
        return 0;
    }
    const double ahead = simulated - (monotonic_seconds() - wall_at_byte_);
    return ahead > MIN_WAIT ? ahead : 0;
}

}  // namespace chip
