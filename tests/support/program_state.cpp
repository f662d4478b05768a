#include "tests/support/program_state.h"

#include "console/state_reset.h"
#include "driver/state_reset.h"
#include "image/state_reset.h"
#include "image/word_image.h"
#include "protocol/state_reset.h"
#include "serial/state_reset.h"
#include "tests/support/machine_double.h"
#include "tests/support/worked_example.h"

// Each subsystem puts back its own modules; the driver's leaves the settings at their defaults.
void reset_program_state() {
    machine_double::reset();
    reset_driver();
    reset_console();
    reset_protocol();
    reset_image();
    reset_serial();
}

void load_worked_example_image() {
    for (const worked_example::word& w : worked_example::image()) {
        // The high byte goes first: a value of 0x1234 is stored as 0x12, 0x34.
        word_image[word_count++] = {w.address, static_cast<uint8_t>(w.value >> 8),
                                    static_cast<uint8_t>(w.value)};
    }
}
