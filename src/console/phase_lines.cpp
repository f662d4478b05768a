// Printing the phases' lines.
#include "console/phase_lines.h"

#include <stdio.h>

#include "console/advice.h"
#include "console/level.h"
#include "console/open_line.h"
#include "console/progress.h"

void show_port_line(const char* port_text, const char* speed_text) {
    if (debug_mode == 1) {
        console_print("COMn = %s, SPEED = %s\n", port_text, speed_text);
    }
}

void phase_ok(void) {
    console_print(" - OK\n");
}

void search_begins(void) {
    console_print("Looking for bootloader - ");
}

void write_begins(uint16_t total_words) {
    if (progress_shown()) {
        progress_begin(total_words);
    } else if (debug_mode == 0) {
        console_print("Writing: ");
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
    console_print(" - data error [%X]\n", reply);
}

void write_refused(uint8_t reply) {
    console_print(" - bad write [%X]\n", reply);
}

void verify_begins(uint16_t total_words) {
    if (progress_shown()) {
        progress_reads_begin(PROGRESS_VERIFYING, total_words);
    } else if (debug_mode == 0) {
        console_print("Verifying: ");
        fflush(stdout);
    }
}

void verify_ok(uint16_t words_verified) {
    if (progress_shown())
        progress_reads_end();
    console_print(" - OK, %u words verified\n", words_verified);
}

void verify_differs(uint16_t words_differing, uint16_t words_verified, uint16_t address,
                    uint16_t expected, uint16_t held) {
    if (progress_shown())
        progress_reads_end();
    console_print(
        " - %u word%s of %u differ%s; the first at 0x%04X: expected 0x%04X, the chip holds "
        "0x%04X\n",
        words_differing, words_differing == 1 ? "" : "s", words_verified,
        words_differing == 1 ? "s" : "", address, expected, held);
}

void reading_begins(uint16_t total_words) {
    if (progress_shown()) {
        progress_reads_begin(PROGRESS_READING, total_words);
    } else if (debug_mode == 0) {
        console_print("Reading: ");
        fflush(stdout);
    }
}

void reading_ends(void) {
    if (progress_shown())
        progress_reads_end();
    phase_ok();
}

void start_begins(void) {
    console_print("Activating program...");
    fflush(stdout);
}

void start_refused(uint8_t reply) {
    console_print("bad write [%X]\n", reply);
}

void read_unanswered(uint16_t address, int tries) {
    console_print(" - no reply to the read of 0x%04X in %d tries\n", address, tries);
}

void read_damaged(uint16_t address, int tries) {
    console_print(" - no intact reply to the read of 0x%04X in %d tries\n", address, tries);
}

void read_unreadable(uint16_t address) {
    console_print(" - 0x%04X cannot be read back\n", address);
}

void read_refused(uint16_t address, uint8_t kind) {
    console_print(" - read of 0x%04X refused [%X]\n", address, kind);
}

void cannot_read_back(void) {
    console_print(" - this bootloader cannot read back\n");
    fflush(stdout);
    print_advice(ADVICE_NO_READ_COMMAND);
}
