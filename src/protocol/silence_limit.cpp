// Counting the bootloader's silence and giving up at the limit.
#include "protocol/silence_limit.h"

#include <stdio.h>

#include "platform/machine.h"
#include "protocol/heard_bytes.h"
#include "serial/ending.h"
#include "serial/ticks.h"

static uint16_t limit_seconds;
static uint32_t limit_ticks;

static silence_place place_now;
static int line_open;
static uint16_t last_reading;
static uint32_t silent_ticks;
static uint16_t blocks_written;
static uint16_t blocks_total;

void set_silence_limit(uint16_t seconds) {
    limit_seconds = seconds;
    // The whole ticks that cover the seconds, so that the run never gives up early.
    limit_ticks = seconds_to_ticks_rounded_up(seconds);
}

int silence_limited(void) {
    return limit_ticks != 0;
}

void silence_enter(silence_place place, int console_line_open) {
    place_now = place;
    line_open = console_line_open;
}

void silence_line_open(int console_line_open) {
    line_open = console_line_open;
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
        heard_note(b);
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
    if (line_open)
        printf("\n");
    fflush(stdout);
    switch (place_now) {
        case SILENCE_IN_SEARCH:
            fprintf(stderr, "No bootloader answered on %s in %u s\n", port_device_name(),
                    static_cast<unsigned>(limit_seconds));
            break;
        case SILENCE_IN_WRITE:
            fprintf(stderr, "No reply from the bootloader in %u s: %u of %u blocks written\n",
                    static_cast<unsigned>(limit_seconds), static_cast<unsigned>(blocks_written),
                    static_cast<unsigned>(blocks_total));
            break;
        case SILENCE_IN_START:
            fprintf(stderr,
                    "No reply to the start command in %u s: all %u blocks written, the program "
                    "not started\n",
                    static_cast<unsigned>(limit_seconds), static_cast<unsigned>(blocks_total));
            break;
    }
    heard_report(place_now);
    end_program(1);
}
