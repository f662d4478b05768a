// Verifying the image by its runs' checksums, and by reads where they differ.
#include "protocol/checksum_verify.h"

#include "console/phase_lines.h"
#include "console/skip_lines.h"
#include "image/word_image.h"
#include "protocol/checksum_request.h"
#include "protocol/codes.h"
#include "protocol/image_runs.h"
#include "protocol/verify.h"
#include "serial/ending.h"

void verify_by_checksums(const bootloader_identity* identity) {
    const bool reads = (identity->commands & IDENTITY_HAS_READ) != 0;
    verify_count_begins();
    verify_begins(count_rows_verified(0, word_count));
    image_run run;
    for (uint16_t row = 0; row < word_count;) {
        row = form_run(row, &run);
        const uint16_t last = static_cast<uint16_t>(run.first_address + run.words - 1);
        if (run_comparable(&run, identity)) {
            mark_compare(run.first_address, run.words);
            int holds = 0;
            const read_outcome outcome =
                checksum_words(run.first_address, run.words, run_words(&run), &holds);
            if (outcome == READ_TAKEN && holds) {
                note_rows_verified(run.first_row, run.end_row);
                mark_compare_done(count_rows_verified(run.first_row, run.end_row));
                continue;
            }
            if (!reads) {
                if (outcome == READ_TAKEN)
                    run_differs_unread(run.first_address, last);
                else if (outcome == READ_REFUSED)
                    checksum_refused(run.first_address, read_refusal);
                else
                    checksum_unanswered(run.first_address, READ_TRIES);
                end_program(1);
            }
        } else if (!reads) {
            continue;
        }
        verify_rows_by_reads(run.first_row, run.end_row);
    }
    verify_verdict();
}
