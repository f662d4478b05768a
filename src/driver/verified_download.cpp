// Writing the whole image and verifying it, by checksums where the bootloader has them.
#include "driver/verified_download.h"

#include "driver/identity_first.h"
#include "protocol/checksum_verify.h"
#include "protocol/codes.h"
#include "protocol/image_fit.h"
#include "protocol/phases.h"
#include "protocol/verify.h"

void write_and_verify(void) {
    bootloader_identity identity;
    if (learn_identity(&identity) != IDENTITY_TAKEN) {
        write_image();
        verify_image();
        return;
    }
    refuse_misfit(&identity);
    write_image();
    if ((identity.commands & IDENTITY_HAS_CHECKSUM) != 0)
        verify_by_checksums(&identity);
    else
        verify_image();
}
