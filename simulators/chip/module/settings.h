// What the module is asked to do, read once from the environment that its runner gives gpsim
// (the names in simulators/chip/link_contract.h). Unset names leave a feature off.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_SETTINGS_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_SETTINGS_H

#include <string>

#include "simulators/chip/link_contract.h"
#include "simulators/chip/module/self_writes.h"

namespace chip {

struct settings {
    std::string log_file;             // the event log
    std::string dump_file;            // the memory dump at the end
    std::string watch_pin;            // the name of the pin on the watch input
    link::flip_setting flip;          // the host's byte to flip; byte 0 for none
    unsigned long framing_error = 0;  // the host's byte sent with low stop bits; 0 for none
    bool real_time = false;           // hold the simulation to real time
    bool reset_on_attach = false;     // reset the chip as a host opens the line
    write_model writes;               // the write buffer and the write times
    int requests_fd = -1;             // descriptor of the runner's requests
    int answers_fd = -1;              // descriptor for the module's answers
};

settings settings_from_environment();

}  // namespace chip

#endif
