// The back end's clock on POSIX: the tick count from CLOCK_MONOTONIC.
#include <time.h>

#include "platform/model/back_end.h"
#include "platform/pc_hardware.h"

namespace {

// The PC timer's input clock divided by its tick divisor gives about 18.2065 ticks a second.
constexpr unsigned __int128 TIMER_HZ = TIMER_INPUT_HZ;
constexpr unsigned __int128 NS_PER_TICK_NUMERATOR =
    static_cast<unsigned __int128>(TIMER_TICK_DIVISOR) * 1000000000ull;

unsigned __int128 now_ns() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<unsigned __int128>(ts.tv_sec) * 1000000000u + ts.tv_nsec;
}

}  // namespace

uint64_t current_tick(void) {
    return static_cast<uint64_t>(now_ns() * TIMER_HZ / NS_PER_TICK_NUMERATOR);
}

int64_t nanoseconds_to_next_tick(void) {
    unsigned __int128 ns = now_ns();
    unsigned __int128 next = ns * TIMER_HZ / NS_PER_TICK_NUMERATOR + 1;
    // The first nanosecond at which the count shows next.
    unsigned __int128 edge = (next * NS_PER_TICK_NUMERATOR + TIMER_HZ - 1) / TIMER_HZ;
    int64_t wait = static_cast<int64_t>(edge - ns);
    return wait > 0 ? wait : 1;
}
