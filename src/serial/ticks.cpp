// Converting between seconds and timer ticks, and reading the tick count.
#include "serial/ticks.h"

#include "platform/machine.h"

enum {
    // The whole ticks of a second (18), what a wait of whole seconds counts for each.
    WHOLE_TICKS_PER_SECOND = TICKS_PER_TEN_SECONDS / 10,
    // The same rate in smaller numbers (91 ticks in 5 seconds), so that 32 bits hold twice as
    // many ticks before a product overflows.
    TICKS_PER_FIVE_SECONDS = TICKS_PER_TEN_SECONDS / 2,
};

uint16_t seconds_to_ticks(uint16_t seconds) {
    return static_cast<uint16_t>(seconds * WHOLE_TICKS_PER_SECOND);
}

uint32_t seconds_to_ticks_rounded_up(uint16_t seconds) {
    return (static_cast<uint32_t>(seconds) * TICKS_PER_TEN_SECONDS + 9u) / 10u;
}

uint32_t ticks_to_tenths(uint32_t ticks) {
    return ticks * 50u / TICKS_PER_FIVE_SECONDS;
}

uint32_t ticks_to_seconds_rounded_up(uint32_t ticks) {
    return (ticks * 5u + (TICKS_PER_FIVE_SECONDS - 1)) / TICKS_PER_FIVE_SECONDS;
}

uint32_t per_second(uint32_t count, uint32_t ticks) {
    return count * TICKS_PER_TEN_SECONDS / (ticks * 10u);
}

uint16_t read_ticks(void) {
    return read_tick_count();
}

uint16_t ticks_since(uint16_t* last_reading) {
    uint16_t now = read_tick_count();
    int16_t step = static_cast<int16_t>(now - *last_reading);
    *last_reading = now;
    return step > 0 ? static_cast<uint16_t>(step) : 0;
}
