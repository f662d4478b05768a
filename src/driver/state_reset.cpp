// Putting the driver's modules back to their start.
#include "driver/state_reset.h"

#include "driver/option_words.h"
#include "driver/read_file.h"
#include "driver/settings.h"
#include "driver/strict.h"
#include "driver/unwritten_words.h"

void reset_driver(void) {
    reset_option_words_state();
    reset_read_file_state();
    reset_settings_state();
    reset_strict_state();
    reset_unwritten_words_state();
}
