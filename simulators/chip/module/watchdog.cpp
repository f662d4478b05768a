// Resets that leave the simulation running (see watchdog.h).
#include "simulators/chip/module/watchdog.h"

#include <gpsim/pic-processor.h>

namespace chip {

void let_resets_run_on(pic_processor& cpu) {
    cpu.setBreakOnReset(false);
}

}  // namespace chip
