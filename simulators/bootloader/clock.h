// Time as the target keeps it: nanoseconds on the monotonic clock, which no clock setting moves.
// Every byte is stamped and every reply scheduled in these units.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_CLOCK_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_CLOCK_H

#include <time.h>

#include <chrono>

namespace target {

using instant = std::chrono::nanoseconds;  // since the monotonic clock's origin

instant monotonic_now();
timespec to_timespec(instant t);

// Sleeps until the absolute instant when, so that a series of waits does not drift.
void sleep_until(instant when);

}  // namespace target

#endif
