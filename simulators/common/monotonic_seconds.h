// The monotonic clock in seconds, for the simulators' pacing and the test tools' deadlines: never
// set back, so a deadline reckoned from it holds whatever happens to the wall clock.
#ifndef HEXPUSH_SIMULATORS_COMMON_MONOTONIC_SECONDS_H
#define HEXPUSH_SIMULATORS_COMMON_MONOTONIC_SECONDS_H

#include <time.h>

inline double monotonic_seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

#endif
