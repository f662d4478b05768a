// The gpsim script (see script.h).
#include "simulators/chip/runner/script.h"

namespace chip {

std::string gpsim_script(const std::string& chip, unsigned long clock, const std::string& image,
                         const std::string& module, const std::string& watch) {
    std::string s = "processor p" + chip + "\n";
    s += "frequency " + std::to_string(clock) + "\n";
    s += "load \"" + image + "\"\n";
    s += "module library \"" + module + "\"\n";
    s += "module load hexpush_chip chip\n";
    s += "node hexpush_rx\nattach hexpush_rx portc7 chip.rx\n";
    s += "node hexpush_tx\nattach hexpush_tx portc6 chip.tx\n";
    if (!watch.empty()) {
        // rb0 is pin 0 of port B: portb0. A pin belongs to one node, so the line's own pins are
        // watched on the line's nodes: a node of its own would take the pin off the line.
        const std::string pin = "port" + watch.substr(1);
        if (pin == "portc7")
            s += "attach hexpush_rx chip.watch\n";
        else if (pin == "portc6")
            s += "attach hexpush_tx chip.watch\n";
        else
            s += "node hexpush_watch\nattach hexpush_watch " + pin + " chip.watch\n";
    }
    return s;
}

}  // namespace chip
