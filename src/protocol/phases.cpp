// Finding the bootloader, writing the image and starting the program.
#include "protocol/phases.h"

#include <stdio.h>
#include <string.h>

#include "image/word_image.h"
#include "protocol/block.h"
#include "protocol/command.h"
#include "protocol/progress.h"
#include "protocol/silence_limit.h"
#include "serial/byte_io.h"
#include "serial/debug_mode.h"
#include "serial/ending.h"

void find_bootloader(void) {
    printf("Looking for bootloader - ");
    silence_enter(SILENCE_IN_SEARCH, 1);
    silence_begin();
    for (;;) {
        fflush(stdout);
        send_command_byte(CMD_SYNC);
        uint8_t reply = receive_byte(silence_attempt_ticks(SYNC_WAIT_TICKS));
        printf(".");
        if (reply == REPLY_SYNC)
            break;
        if (!timed_out)
            silence_heard(reply);
        end_if_silent_too_long();
    }
    printf(" - OK\n");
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

// Whether standard output stands in the middle of a line while a block's replies are awaited.
static int write_line_open(int progress) {
    if (progress)
        return progress_line_open();
    return debug_mode != 1;
}

void write_image(void) {
    static block b;
    memset(&b, 0, sizeof b);
    const int progress = progress_shown();
    uint16_t blocks_total = 0;
    uint16_t blocks_written = 0;
    if (silence_limited())
        blocks_total = count_blocks();
    if (progress) {
        progress_begin(word_count);
    } else if (debug_mode == 0) {
        printf("Writing: ");
        fflush(stdout);
    }
    uint16_t next_row = 0;
    while (next_row < word_count) {
        next_row = form_block(next_row, &b);
        if (debug_mode == 1) {
            printf("Writing 0x%X - 0x%X (%d words)\n", b.start_address, b.last_address,
                   b.byte_count / 2);
            fflush(stdout);
        }
        if (debug_mode == 0 && !progress) {
            printf(".");
            fflush(stdout);
        }
        silence_note_blocks(blocks_written, blocks_total);
        silence_enter(SILENCE_IN_WRITE, write_line_open(progress));
        send_frame(b);
        uint8_t reply = wait_reply();
        if (reply != REPLY_DATA_OK) {
            printf(" - data error [%X]\n", reply);
            end_program(1);
        }
        reply = wait_reply();
        if (reply != REPLY_DONE) {
            printf(" - bad write [%X]\n", reply);
            end_program(1);
        }
        blocks_written++;
        if (progress)
            progress_block_written(b.byte_count / 2);
        fflush(stdout);
    }
    silence_note_blocks(blocks_written, blocks_total);
    if (progress)
        progress_end();
    else
        printf(" - OK\n");
}

void activate_program(void) {
    printf("Activating program...");
    fflush(stdout);
    silence_enter(SILENCE_IN_START, 1);
    send_command_byte(CMD_RUN);
    uint8_t reply = wait_reply();
    if (reply != REPLY_DONE) {
        printf("bad write [%X]\n", reply);
        end_program(1);
    }
    printf(" - OK\n");
}
