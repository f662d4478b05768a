// The diagnostic level.
#include "console/level.h"

int16_t debug_mode;
