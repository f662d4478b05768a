// Comparing the image with the chip, run by run, and what is to be sent.
#include "protocol/send_plan.h"

#include <string.h>

#include "console/skip_lines.h"
#include "image/word_image.h"
#include "protocol/block.h"
#include "protocol/checksum_request.h"
#include "protocol/image_runs.h"
#include "protocol/repeated_words.h"

// One bit per run: its frames are sent. A run holds at least one row.
static uint8_t run_sent[MAX_WORDS / 8];
// No run is sent: the image's first block goes all the same.
static uint8_t first_block_alone;

void reset_send_plan_state(void) {
    memset(run_sent, 0, sizeof run_sent);
    first_block_alone = 0;
}

static int run_bit(uint16_t run) {
    return (run_sent[run >> 3] >> (run & 7)) & 1;
}

static void send_run(uint16_t run) {
    run_sent[run >> 3] = static_cast<uint8_t>(run_sent[run >> 3] | (1 << (run & 7)));
}

// Whether the chip's checksum reply is that of the run's words.
static bool chip_holds(const image_run* run) {
    mark_compare(run->first_address, run->words);
    int holds = 0;
    return checksum_words(run->first_address, run->words, run_words(run), &holds) == READ_TAKEN &&
           holds;
}

void plan_image(const bootloader_identity* identity) {
    reset_send_plan_state();
    mark_repeated_words();
    compare_begins();
    uint16_t runs = 0, runs_sent = 0;
    image_run run;
    for (uint16_t row = 0; row < word_count; runs++) {
        row = form_run(row, &run);
        if (run_comparable(&run, identity) && chip_holds(&run))
            continue;
        send_run(runs);
        runs_sent++;
    }
    first_block_alone = runs_sent == 0 && word_count > 0;
    compare_ends(runs_sent, runs);
}

int plan_sends_block(uint16_t run, uint16_t row) {
    if (run_bit(run))
        return 1;
    return first_block_alone && row == 0;
}

uint16_t planned_blocks(void) {
    static block b;
    uint16_t blocks = 0;
    uint16_t run = 0;
    image_run r;
    for (uint16_t row = 0; row < word_count; run++) {
        const uint16_t end = form_run(row, &r);
        while (row < end) {
            if (plan_sends_block(run, row))
                blocks++;
            row = form_block(row, &b);
        }
    }
    return blocks;
}
