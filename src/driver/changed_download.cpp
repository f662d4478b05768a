// Sending only what changed, with the identity and checksum commands where the bootloader has them.
#include "driver/changed_download.h"

#include "console/skip_lines.h"
#include "driver/identity_first.h"
#include "driver/settings.h"
#include "protocol/checksum_verify.h"
#include "protocol/codes.h"
#include "protocol/image_fit.h"
#include "protocol/phases.h"
#include "protocol/send_plan.h"
#include "protocol/verify.h"

void write_changed_runs(void) {
    bootloader_identity identity;
    const identity_outcome outcome = learn_identity(&identity);
    if (outcome != IDENTITY_TAKEN) {
        note_no_identity(outcome == IDENTITY_SILENT);
        write_image();
        if (verify_wanted)
            verify_image();
        return;
    }
    refuse_misfit(&identity);
    if ((identity.commands & IDENTITY_HAS_CHECKSUM) == 0) {
        note_no_checksum();
        write_image();
        if (verify_wanted)
            verify_image();
        return;
    }
    plan_image(&identity);
    write_planned_image();
    if (verify_wanted)
        verify_by_checksums(&identity);
}
