#include "tests/support/program_state.h"

#include <string.h>

#include "driver/settings.h"
#include "image/word_image.h"
#include "protocol/command.h"
#include "protocol/progress.h"
#include "protocol/silence_limit.h"
#include "serial/byte_io.h"
#include "serial/ending.h"
#include "serial/port.h"
#include "tests/support/machine_double.h"
#include "tests/support/worked_example.h"

void reset_program_state() {
    machine_double::reset();
    set_default_settings();
    set_silence_limit(0);
    set_progress_style(PROGRESS_OFF);
    memset(word_image, 0, sizeof word_image);
    word_count = 0;
    last_sent = 0;
    timed_out = 0;
    port_base = 0;
    saved_vector = 0;
    memset(receive_ring, 0, sizeof receive_ring);
    ring_write = 0;
    ring_read = 0;
    port_is_open = 0;
    set_ending_cleanup(nullptr);
}

void load_worked_example_image() {
    for (const worked_example::word& w : worked_example::image()) {
        word_image[word_count++] = {w.address, static_cast<uint8_t>(w.value >> 8),
                                    static_cast<uint8_t>(w.value)};
    }
}
