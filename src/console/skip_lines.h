// The console of --skip-unchanged: the compare phase's line, its marks, and what the run says on
// standard error when it cannot compare or when the file does not fit the part.
//
//   compare  "Comparing: " (level 0), a dot for each checksum request at level 0 and a line
//            "Comparing 0xFIRST - 0xLAST (N words)" at level 1, then " - S of R runs to send"
//   misfit   one line on standard error, for example
//            "0x1E40 is in the bootloader's region, which starts at 0x1E00"
//   notes    one line on standard error when the bootloader has no identity command, or no
//            checksum command: the whole image is sent, as without --skip-unchanged
//   verify   a checksum that no intact reply answers, or a run that differs where the bootloader
//            cannot read its words back, ends the verify's line
#ifndef HEXPUSH_CONSOLE_SKIP_LINES_H
#define HEXPUSH_CONSOLE_SKIP_LINES_H

#include <stdint.h>

void compare_begins(void);
// Before a checksum request of count words from address (no dot under a progress bar).
void mark_compare(uint16_t address, uint16_t count);
// In the verify, after a run's checksum matched: its words count on the progress bar.
void mark_compare_done(uint16_t words);
void compare_ends(uint16_t runs_to_send, uint16_t runs);

void misfit_in_region(uint16_t address, uint16_t region_first);
void misfit_past_program(uint16_t address, uint16_t program_last);
void misfit_no_memory(uint16_t address);
void misfit_in_marker(uint16_t address, uint16_t marker_first);
void misfit_past_eeprom(uint16_t address, uint16_t eeprom_last);

// silent: nothing answered the identity command; otherwise no reply came intact.
void note_no_identity(int silent);
void note_no_checksum(void);

// In the verify: no intact reply to the checksum of the run at address in tries tries, or a
// refusal with its kind byte; the run
// from first to last differs and the bootloader cannot read it back.
void checksum_unanswered(uint16_t address, int tries);
void checksum_refused(uint16_t address, uint8_t kind);
void run_differs_unread(uint16_t first, uint16_t last);

#endif
