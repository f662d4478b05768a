// The back end's clock on Windows: the tick count from QueryPerformanceCounter, the system's
// monotonic clock, scaled to the PC timer's 1193182/65536 ticks a second.
#include <windows.h>

#include "platform/model/back_end.h"
#include "platform/pc_hardware.h"

namespace {

using wide = unsigned __int128;

wide counter_now() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<wide>(c.QuadPart);
}

wide counter_hz() {
    static wide hz = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<wide>(f.QuadPart);
    }();
    return hz;
}

// A tick is TIMER_TICK_DIVISOR / TIMER_INPUT_HZ seconds: counts * TIMER_INPUT_HZ /
// (TIMER_TICK_DIVISOR * hz) ticks.
wide tick_of(wide counts) {
    return counts * TIMER_INPUT_HZ / (static_cast<wide>(TIMER_TICK_DIVISOR) * counter_hz());
}

}  // namespace

uint64_t current_tick(void) {
    return static_cast<uint64_t>(tick_of(counter_now()));
}

int64_t nanoseconds_to_next_tick(void) {
    wide now = counter_now();
    wide next = tick_of(now) + 1;
    wide per_tick = static_cast<wide>(TIMER_TICK_DIVISOR) * counter_hz();
    // The first count at which the tick count shows next.
    wide edge = (next * per_tick + TIMER_INPUT_HZ - 1) / TIMER_INPUT_HZ;
    wide ns = (edge - now) * 1000000000u / counter_hz();
    return ns > 0 ? static_cast<int64_t>(ns) : 1;
}
