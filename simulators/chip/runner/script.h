// The gpsim script that sets the chip up: the chip's processor (e.g. p16f877), the image in its
// memory, the clock, the module loaded as "chip" and its pins wired to RC7 (RX), RC6 (TX) and the
// watched pin.
#ifndef HEXPUSH_SIMULATORS_CHIP_RUNNER_SCRIPT_H
#define HEXPUSH_SIMULATORS_CHIP_RUNNER_SCRIPT_H

#include <string>

namespace chip {

// chip: a name such as 16f877; watch: a port pin such as rb0, or empty.
std::string gpsim_script(const std::string& chip, unsigned long clock, const std::string& image,
                         const std::string& module, const std::string& watch);

// The command at gpsim's prompt that ends the module as its finish request does.
std::string finish_command();

}  // namespace chip

#endif
