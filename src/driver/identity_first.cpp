// Asking the identity, and calling the bootloader again when none came.
#include "driver/identity_first.h"

#include "protocol/phases.h"

identity_outcome learn_identity(bootloader_identity* identity) {
    const identity_outcome outcome = ask_identity(identity);
    if (outcome != IDENTITY_TAKEN)
        (void)call_bootloader_again();
    return outcome;
}
