// Drawing the progress of the write phase and of the read-back phases.
#include "console/progress.h"

#include <stdio.h>

#include "console/level.h"
#include "console/open_line.h"
#include "serial/ticks.h"

enum { BAR_WIDTH = 20 };

// Elapsed ticks beyond this are taken as this, so that the estimates stay within 32 bits; it is
// over 45 minutes, far longer than a full image takes at the slowest speed.
static const uint32_t LONGEST_ELAPSED = 50000;

static progress_style style;
static const char* phase_name;  // "Writing", "Verifying" or "Reading"
static uint16_t words_total;
static uint16_t words_written;   // or read, in a read-back phase
static uint16_t blocks_written;  // or reads answered
static uint32_t elapsed;
static uint16_t last_reading;
static unsigned tenths_shown;  // plain lines: the last tenth of the way shown
static int printed_length;     // redrawn line: its length, for blanking what a shorter one leaves

// The counts of a phase of total_words words that has done none yet.
static void start_counts(const char* name, uint16_t total_words) {
    phase_name = name;
    words_total = total_words;
    words_written = 0;
    blocks_written = 0;
    elapsed = 0;
    tenths_shown = 0;
    printed_length = 0;
}

void reset_progress_state(void) {
    style = PROGRESS_OFF;
    start_counts("Writing", 0);
    last_reading = 0;
}

void set_progress_style(progress_style chosen) {
    style = chosen;
}

int progress_shown(void) {
    return style != PROGRESS_OFF && debug_mode == 0;
}

static void count_time(void) {
    elapsed += ticks_since(&last_reading);
}

static unsigned percent_done(void) {
    if (words_total == 0)
        return 100;
    return static_cast<unsigned>(static_cast<uint32_t>(words_written) * 100u / words_total);
}

// The percentage, the words, and once there is something to measure, the rate and time left.
static int print_figures(void) {
    int n = console_print("%3u%%  %u/%u words", percent_done(),
                          static_cast<unsigned>(words_written), static_cast<unsigned>(words_total));
    uint32_t ticks = elapsed < LONGEST_ELAPSED ? elapsed : LONGEST_ELAPSED;
    if (ticks == 0 || words_written == 0)
        return n;
    uint32_t rate = per_second(words_written, ticks);
    uint32_t left_ticks =
        static_cast<uint32_t>(words_total - words_written) * ticks / words_written;
    // Rounded up: never 0:00 while words remain.
    uint32_t left_seconds = ticks_to_seconds_rounded_up(left_ticks);
    n += console_print("  %u words/s  %u:%02u left", static_cast<unsigned>(rate),
                       static_cast<unsigned>(left_seconds / 60u),
                       static_cast<unsigned>(left_seconds % 60u));
    return n;
}

static void redraw(void) {
    unsigned filled = percent_done() * BAR_WIDTH / 100u;
    int n = console_print("\r%s: [", phase_name);
    for (unsigned i = 0; i < BAR_WIDTH; i++)
        n += console_print(i < filled ? "#" : "-");
    n += console_print("] ");
    n += print_figures();
    for (; n < printed_length; n++)
        console_print(" ");
    printed_length = n;
    fflush(stdout);
}

static void print_line(void) {
    console_print("%s: ", phase_name);
    print_figures();
    console_print("\n");
    fflush(stdout);
}

static void begin_phase(const char* name, uint16_t total_words) {
    start_counts(name, total_words);
    last_reading = read_ticks();
    if (style == PROGRESS_REDRAWN)
        redraw();
}

// After each block or read: the words it did.
static void count_step(uint16_t words) {
    words_written = static_cast<uint16_t>(words_written + words);
    blocks_written++;
    count_time();
    if (style == PROGRESS_REDRAWN) {
        redraw();
        return;
    }
    unsigned tenths = percent_done() / 10u;
    if (tenths > tenths_shown) {
        tenths_shown = tenths;
        print_line();
    }
}

// The phase's closing figures, "NAME: N words in S STEPS, T.T s", on a line of their own.
static void print_summary(const char* steps) {
    count_time();
    end_open_line();
    uint32_t tenths = ticks_to_tenths(elapsed);
    console_print("%s: %u words in %u %s, %u.%u s", phase_name,
                  static_cast<unsigned>(words_written), static_cast<unsigned>(blocks_written),
                  steps, static_cast<unsigned>(tenths / 10u), static_cast<unsigned>(tenths % 10u));
}

void progress_begin(uint16_t total_words) {
    begin_phase("Writing", total_words);
}

void progress_block_written(uint16_t words) {
    count_step(words);
}

void progress_end(void) {
    print_summary("blocks");
    console_print(" - OK\n");
}

void progress_reads_begin(progress_reading phase, uint16_t total_words) {
    begin_phase(phase == PROGRESS_VERIFYING ? "Verifying" : "Reading", total_words);
}

void progress_words_read(uint16_t words) {
    count_step(words);
}

void progress_reads_end(void) {
    print_summary("reads");
    fflush(stdout);
}
