// The report that the target gives on standard error when it ends: what it now holds, what the
// sessions did, and what was wrong with the line. Every line starts "hexpush-target: ".
#ifndef HEXPUSH_SIMULATORS_TARGET_REPORT_H
#define HEXPUSH_SIMULATORS_TARGET_REPORT_H

#include <string>

#include "simulators/target/bootloader.h"
#include "simulators/target/line_settings.h"

namespace target {

struct ReportInput {
    const Memory& memory;
    const Tally& tally;
    const LineTrouble& trouble;
    unsigned long sessions;
    bool paced;  // the received byte rate means something only when bytes were taken paced
};

std::string report(const ReportInput& in);

}  // namespace target

#endif
