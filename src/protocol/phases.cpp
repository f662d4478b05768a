// Finding the bootloader, writing the image and starting the program.
#include "protocol/phases.h"

#include <string.h>

#include "console/advice.h"
#include "console/marks.h"
#include "console/phase_lines.h"
#include "image/word_image.h"
#include "protocol/block.h"
#include "protocol/command.h"
#include "protocol/image_runs.h"
#include "protocol/send_plan.h"
#include "protocol/silence_limit.h"
#include "serial/byte_io.h"
#include "serial/ending.h"

void find_bootloader(void) {
    search_begins();
    silence_enter(SILENCE_IN_SEARCH);
    silence_begin();
    for (;;) {
        show_search_line();
        send_command_byte(CMD_SYNC);
        uint8_t reply = receive_byte(silence_attempt_ticks(SYNC_WAIT_TICKS));
        mark_search_call();
        if (reply == REPLY_SYNC)
            break;
        if (!timed_out)
            silence_heard(reply);
        end_if_silent_too_long();
    }
    phase_ok();
}

int call_bootloader_again(void) {
    for (uint8_t tries = 0; tries < SYNC_AGAIN_TRIES; tries++) {
        send_command_byte(CMD_SYNC);
        const uint8_t reply = receive_byte(SYNC_WAIT_TICKS);
        if (!timed_out && reply == REPLY_SYNC)
            return 1;
    }
    return 0;
}

static void send_frame(const block& b) {
    send_command_byte(CMD_WRITE);
    send_command_byte(static_cast<uint8_t>(b.start_address >> 8));
    send_command_byte(static_cast<uint8_t>(b.start_address & 0xFF));
    send_command_byte(b.byte_count);
    send_command_byte(b.checksum);
    for (uint8_t i = 0; i < b.byte_count; i++)
        send_command_byte(b.data[i]);
}

// Sends the block in b and takes its two replies; a wrong reply ends the run.
static void write_block(const block& b, uint16_t blocks_written, uint16_t blocks_total) {
    mark_block(b.start_address, b.last_address, b.byte_count / 2);
    silence_note_blocks(blocks_written, blocks_total);
    silence_enter(SILENCE_IN_WRITE);
    send_frame(b);
    uint8_t reply = wait_reply();
    if (reply != REPLY_DATA_OK) {
        data_refused(reply);
        print_refusal_advice(reply, b.start_address, b.last_address);
        end_program(1);
    }
    reply = wait_reply();
    if (reply != REPLY_DONE) {
        write_refused(reply);
        print_refusal_advice(reply, b.start_address, b.last_address);
        end_program(1);
    }
    mark_block_written(b.byte_count / 2);
}

void write_image(void) {
    static block b;
    memset(&b, 0, sizeof b);
    uint16_t blocks_total = 0;
    uint16_t blocks_written = 0;
    if (silence_limited())
        blocks_total = count_blocks();
    write_begins(word_count);
    uint16_t next_row = 0;
    while (next_row < word_count) {
        next_row = form_block(next_row, &b);
        write_block(b, blocks_written, blocks_total);
        blocks_written++;
    }
    silence_note_blocks(blocks_written, blocks_total);
    write_ends();
}

void write_planned_image(void) {
    static block b;
    memset(&b, 0, sizeof b);
    uint16_t blocks_total = 0;
    uint16_t blocks_written = 0;
    if (silence_limited())
        blocks_total = planned_blocks();
    // The words to send, for the progress bar.
    uint16_t words = 0;
    uint16_t run_number = 0;
    image_run run;
    for (uint16_t row = 0; row < word_count; run_number++) {
        const uint16_t end = form_run(row, &run);
        while (row < end) {
            const uint16_t next = form_block(row, &b);
            if (plan_sends_block(run_number, row))
                words = static_cast<uint16_t>(words + b.byte_count / 2);
            row = next;
        }
    }
    write_begins(words);
    run_number = 0;
    for (uint16_t row = 0; row < word_count; run_number++) {
        const uint16_t end = form_run(row, &run);
        while (row < end) {
            const uint16_t next = form_block(row, &b);
            if (plan_sends_block(run_number, row)) {
                write_block(b, blocks_written, blocks_total);
                blocks_written++;
            }
            row = next;
        }
    }
    silence_note_blocks(blocks_written, blocks_total);
    write_ends();
}

void activate_program(void) {
    start_begins();
    silence_enter(SILENCE_IN_START);
    send_command_byte(CMD_RUN);
    uint8_t reply = wait_reply();
    if (reply != REPLY_DONE) {
        start_refused(reply);
        print_start_refusal_advice(reply);
        end_program(1);
    }
    phase_ok();
}
