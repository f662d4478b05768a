// The gpsim script that sets the chip up: a PIC16F877 at the clock, the image in its memory, the
// module loaded as "chip" and its pins wired to RC7 (RX), RC6 (TX) and the watched pin.
#ifndef HEXPUSH_CHIP_RUNNER_SCRIPT_H
#define HEXPUSH_CHIP_RUNNER_SCRIPT_H

#include <string>

namespace chip {

// watch: a port pin such as rb0, or empty.
std::string gpsim_script(unsigned long clock, const std::string& image, const std::string& module,
                         const std::string& watch);

}  // namespace chip

#endif
