// The PC's timer tick count on the host: the monotonic clock at 1193182/65536 ticks a second.
#ifndef HEXPUSH_PLATFORM_HOST_TICK_CLOCK_H
#define HEXPUSH_PLATFORM_HOST_TICK_CLOCK_H

#include <stdint.h>

// Ticks since an arbitrary start, in full width.
uint64_t current_tick(void);
// Nanoseconds from now until the count next advances (at least 1).
int64_t nanoseconds_to_next_tick(void);

#endif
