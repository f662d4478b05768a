// The gpsim script (see script.h).
#include "chip/runner/script.h"

namespace chip {

std::string gpsim_script(unsigned long clock, const std::string& image, const std::string& module,
                         const std::string& watch) {
    std::string s = "processor p16f877\n";
    s += "frequency " + std::to_string(clock) + "\n";
    s += "load \"" + image + "\"\n";
    s += "module library \"" + module + "\"\n";
    s += "module load hexpush_chip chip\n";
    s += "node hexpush_rx\nattach hexpush_rx portc7 chip.rx\n";
    s += "node hexpush_tx\nattach hexpush_tx portc6 chip.tx\n";
    if (!watch.empty()) {
        // rb0 is pin 0 of port B: portb0.
        s += "node hexpush_watch\nattach hexpush_watch port" + watch.substr(1, 1) +
             watch.substr(2) + " chip.watch\n";
    }
    return s;
}

}  // namespace chip
