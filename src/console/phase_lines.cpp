// Printing the phases' lines.
#include "console/phase_lines.h"

#include <stdio.h>

#include "console/advice.h"
#include "console/level.h"
#include "console/open_line.h"
#include "console/progress.h"

void show_port_line(const char* port_text, const char* speed_text) {
    if (debug_mode == 1) {
        printf("COMn = %s, SPEED = %s\n", port_text, speed_text);
        line_ended();
    }
}

void phase_ok(void) {
    printf(" - OK\n");
    line_ended();
}

void search_begins(void) {
    printf("Looking for bootloader - ");
    line_left_open();
}

void write_begins(uint16_t total_words) {
    if (progress_shown()) {
        progress_begin(total_words);
    } else if (debug_mode == 0) {
        printf("Writing: ");
        line_left_open();
        fflush(stdout);
    }
}

void write_ends(void) {
    if (progress_shown())
        progress_end();
    else
        phase_ok();
}

void data_refused(uint8_t reply) {
    printf(" - data error [%X]\n", reply);
    line_ended();
}

void write_refused(uint8_t reply) {
    printf(" - bad write [%X]\n", reply);
    line_ended();
}

void verify_begins(void) {
    if (debug_mode == 0) {
        printf("Verifying: ");
        line_left_open();
        fflush(stdout);
    }
}

void verify_ok(uint16_t words_verified) {
    printf(" - OK, %u words verified\n", words_verified);
    line_ended();
}

void verify_differs(uint16_t words_differing, uint16_t words_verified, uint16_t address,
                    uint16_t expected, uint16_t held) {
    printf(
        " - %u word%s of %u differ%s; the first at 0x%04X: expected 0x%04X, the chip holds "
        "0x%04X\n",
        words_differing, words_differing == 1 ? "" : "s", words_verified,
        words_differing == 1 ? "s" : "", address, expected, held);
    line_ended();
}

void reading_begins(void) {
    if (debug_mode == 0) {
        printf("Reading: ");
        line_left_open();
        fflush(stdout);
    }
}

void start_begins(void) {
    printf("Activating program...");
    line_left_open();
    fflush(stdout);
}

void start_refused(uint8_t reply) {
    printf("bad write [%X]\n", reply);
    line_ended();
}

void read_unanswered(uint16_t address, int tries) {
    printf(" - no reply to the read of 0x%04X in %d tries\n", address, tries);
    line_ended();
}

void read_damaged(uint16_t address, int tries) {
    printf(" - no intact reply to the read of 0x%04X in %d tries\n", address, tries);
    line_ended();
}

void read_unreadable(uint16_t address) {
    printf(" - 0x%04X cannot be read back\n", address);
    line_ended();
}

void read_refused(uint16_t address, uint8_t kind) {
    printf(" - read of 0x%04X refused [%X]\n", address, kind);
    line_ended();
}

void cannot_read_back(void) {
    printf(" - this bootloader cannot read back\n");
    line_ended();
    fflush(stdout);
    print_advice(ADVICE_NO_READ_COMMAND);
}
