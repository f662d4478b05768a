#include "serial/debug_mode.h"

int16_t debug_mode;
