// Counting the bootloader's silence and giving up at the limit.
#include "protocol/silence_limit.h"

#include "console/heard_bytes.h"
#include "protocol/codes.h"
#include "serial/ending.h"
#include "serial/ticks.h"

static uint16_t limit_seconds;
static uint32_t limit_ticks;

static silence_place place_now;
static uint16_t last_reading;
static uint32_t silent_ticks;
static uint16_t blocks_written;
static uint16_t blocks_total;

void reset_silence_limit_state(void) {
    limit_seconds = 0;
    limit_ticks = 0;
    place_now = SILENCE_IN_SEARCH;
    last_reading = 0;
    silent_ticks = 0;
    blocks_written = 0;
    blocks_total = 0;
}

void set_silence_limit(uint16_t seconds) {
    limit_seconds = seconds;
    // The whole ticks that cover the seconds, so that the run never gives up early.
    limit_ticks = seconds_to_ticks_rounded_up(seconds);
}

int silence_limited(void) {
    return limit_ticks != 0;
}

void silence_enter(silence_place place) {
    place_now = place;
}

void silence_begin(void) {
    if (!silence_limited())
        return;
    silent_ticks = 0;
    last_reading = read_ticks();
    heard_clear();
}

void silence_heard(uint8_t b) {
    if (silence_limited())
        heard_note(b, b == CMD_SYNC);
}

void silence_note_blocks(uint16_t written, uint16_t total) {
    blocks_written = written;
    blocks_total = total;
}

static void count_silence(void) {
    silent_ticks += ticks_since(&last_reading);
}

uint16_t silence_attempt_ticks(uint16_t wanted) {
    if (!silence_limited())
        return wanted;
    count_silence();
    uint32_t left = silent_ticks < limit_ticks ? limit_ticks - silent_ticks : 1;
    return left < wanted ? static_cast<uint16_t>(left) : wanted;
}

void end_if_silent_too_long(void) {
    if (!silence_limited())
        return;
    count_silence();
    if (silent_ticks < limit_ticks)
        return;
    show_give_up(place_now, limit_seconds, blocks_written, blocks_total);
    end_program(1);
}
