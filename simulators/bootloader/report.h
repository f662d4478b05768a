// The report that the target gives on standard error when it ends: what it now holds, what the
// sessions did, and what was wrong with the line. Every line starts "hexpush-target: ".
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_REPORT_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_REPORT_H

#include <string>

#include "simulators/bootloader/bootloader.h"
#include "simulators/bootloader/line_settings.h"

namespace target {

struct report_input {
    const memory_contents& memory;
    const run_tally& tally;
    const line_trouble& trouble;
    unsigned long sessions;
    bool paced;  // the received byte rate means something only when bytes were taken paced
};

std::string report(const report_input& in);

}  // namespace target

#endif
