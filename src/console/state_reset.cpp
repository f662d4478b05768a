// Putting the console's modules back to their start.
#include "console/state_reset.h"

#include "console/heard_bytes.h"
#include "console/level.h"
#include "console/open_line.h"
#include "console/progress.h"

void reset_console(void) {
    reset_heard_bytes_state();
    reset_level_state();
    reset_open_line_state();
    reset_progress_state();
}
