// The gpsim script (see script.h).
#include "simulators/chip/runner/script.h"

#include "simulators/chip/link_contract.h"

namespace chip {

namespace {

// The name the module is loaded under; its pins and attributes are named after it.
constexpr char MODULE_NAME[] = "chip";

std::string of_module(const char* member) {
    return std::string(MODULE_NAME) + "." + member;
}

}  // namespace

std::string gpsim_script(const std::string& chip, unsigned long clock, const std::string& image,
                         const std::string& module, const std::string& watch) {
    const std::string watch_input = of_module(link::WATCH_INPUT);
    std::string s = "processor p" + chip + "\n";
    // gpsim takes the processor as its own only once a program is loaded into it: a frequency
    // set before that is refused ("No cpu has been selected") and the chip runs at 20 MHz.
    s += "load \"" + image + "\"\n";
    s += "frequency " + std::to_string(clock) + "\n";
    s += "module library \"" + module + "\"\n";
    s += std::string("module load ") + link::MODULE_TYPE + " " + MODULE_NAME + "\n";
    s += "node hexpush_rx\nattach hexpush_rx portc7 " + of_module(link::RX_PIN) + "\n";
    s += "node hexpush_tx\nattach hexpush_tx portc6 " + of_module(link::TX_PIN) + "\n";
    if (!watch.empty()) {
        // rb0 is pin 0 of port B: portb0. A pin belongs to one node, so the line's own pins are
        // watched on the line's nodes: a node of its own would take the pin off the line.
        const std::string pin = "port" + watch.substr(1);
        if (pin == "portc7")
            s += "attach hexpush_rx " + watch_input + "\n";
        else if (pin == "portc6")
            s += "attach hexpush_tx " + watch_input + "\n";
        else
            s += "node hexpush_watch\nattach hexpush_watch " + pin + " " + watch_input + "\n";
    }
    return s;
}

std::string finish_command() {
    return of_module(link::FINISH_ATTRIBUTE) + " = 1";
}

}  // namespace chip
