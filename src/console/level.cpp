// The diagnostic level.
#include "console/level.h"

int16_t debug_mode;

void reset_level_state(void) {
    debug_mode = 0;
}
