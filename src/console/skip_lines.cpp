// Printing the lines of --skip-unchanged.
#include "console/skip_lines.h"

#include <stdio.h>

#include "console/level.h"
#include "console/open_line.h"
#include "console/progress.h"

void compare_begins(void) {
    if (debug_mode == 0) {
        console_print("Comparing: ");
        fflush(stdout);
    }
}

void mark_compare(uint16_t address, uint16_t count) {
    if (debug_mode == 1) {
        console_print("Comparing 0x%X - 0x%X (%u words)\n", address, address + count - 1, count);
    } else if (debug_mode == 0 && !progress_shown()) {
        console_print(".");
    }
    fflush(stdout);
}

void mark_compare_done(uint16_t words) {
    if (progress_shown())
        progress_words_read(words);
}

void compare_ends(uint16_t runs_to_send, uint16_t runs) {
    console_print(" - %u of %u runs to send\n", runs_to_send, runs);
}

// The refusals stand on standard error after what standard output holds so far.
static void misfit_line(const char* format, uint16_t address, uint16_t limit) {
    end_open_line();
    fflush(stdout);
    fprintf(stderr, format, address, limit);
}

void misfit_in_region(uint16_t address, uint16_t region_first) {
    misfit_line("0x%04X is in the bootloader's region, which starts at 0x%04X\n", address,
                region_first);
}

void misfit_past_program(uint16_t address, uint16_t program_last) {
    misfit_line("0x%04X is past the part's program memory, which ends at 0x%04X\n", address,
                program_last);
}

void misfit_no_memory(uint16_t address) {
    end_open_line();
    fflush(stdout);
    fprintf(stderr, "0x%04X is where the part has no memory\n", address);
}

void misfit_in_marker(uint16_t address, uint16_t marker_first) {
    misfit_line("0x%04X is in the download marker's EEPROM bytes, which start at 0x%04X\n", address,
                marker_first);
}

void misfit_past_eeprom(uint16_t address, uint16_t eeprom_last) {
    misfit_line("0x%04X is past the part's EEPROM, which ends at 0x%04X\n", address, eeprom_last);
}

void note_no_identity(int silent) {
    fflush(stdout);
    fputs(silent ? "The bootloader does not answer the identity command: --skip-unchanged sends "
                   "the whole image\n"
                 : "No intact reply to the identity command: --skip-unchanged sends the whole "
                   "image\n",
          stderr);
}

void note_no_checksum(void) {
    fflush(stdout);
    fputs("The bootloader has no checksum command: --skip-unchanged sends the whole image\n",
          stderr);
}

void checksum_unanswered(uint16_t address, int tries) {
    console_print(" - no intact reply to the checksum of 0x%04X in %d tries\n", address, tries);
}

void checksum_refused(uint16_t address, uint8_t kind) {
    console_print(" - checksum of 0x%04X refused [%X]\n", address, kind);
}

void run_differs_unread(uint16_t first, uint16_t last) {
    console_print(" - 0x%04X - 0x%04X differs, and this bootloader cannot read it back\n", first,
                  last);
}
