// The PC's timer tick, by which every wait is limited and every time on the console measured:
// 1193182/65536 ticks a second, taken as 18.2, that is TICKS_PER_TEN_SECONDS. The conversions
// between seconds and ticks live here, each with the rounding its callers rely on, in the same
// 16- and 32-bit integer arithmetic on every build; the limits given are where a 32-bit product
// would overflow. The tick count itself is read here too, by read_ticks and ticks_since, for the
// callers that measure time themselves (the silence limit, the progress bar).
#ifndef HEXPUSH_SERIAL_TICKS_H
#define HEXPUSH_SERIAL_TICKS_H

#include <stdint.h>

enum { TICKS_PER_TEN_SECONDS = 182 };

// A wait of whole seconds, as receive_byte takes it: 18 whole ticks for each second, in 16 bits
// (a count past 65535 wraps).
uint16_t seconds_to_ticks(uint16_t seconds);
// The whole ticks that cover the seconds at 18.2 a second, so that a limit never ends early.
uint32_t seconds_to_ticks_rounded_up(uint16_t seconds);
// The tenths of a second that the ticks make, rounded down; ticks up to 85899345 (54 days).
uint32_t ticks_to_tenths(uint32_t ticks);
// The whole seconds that cover the ticks, never 0 for a tick; ticks up to 858993441 (1.4 years).
uint32_t ticks_to_seconds_rounded_up(uint32_t ticks);
// A count made in ticks as a count a second, rounded down; count up to 23598721, ticks from 1 to
// 429496729.
uint32_t per_second(uint32_t count, uint32_t ticks);

// The timer tick count by which the waits are timed, for callers that measure time themselves.
uint16_t read_ticks(void);
// The ticks the count has moved on since *last_reading, which becomes the count now. A step back
// of the count (midnight on a PC) counts as no time.
uint16_t ticks_since(uint16_t* last_reading);

#endif
