// What the module is asked to do, read once from the environment that its runner gives gpsim
// (HEXPUSH_CHIP_*). Unset names leave a feature off.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_SETTINGS_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_SETTINGS_H

#include <stdint.h>

#include <string>

namespace chip {

struct settings {
    std::string log_file;          // HEXPUSH_CHIP_LOG: the event log
    std::string dump_file;         // HEXPUSH_CHIP_DUMP: the memory dump at the end
    std::string watch_pin;         // HEXPUSH_CHIP_WATCH: the name of the pin on the watch input
    unsigned long flip_byte = 0;   // HEXPUSH_CHIP_FLIP=N:MASK: the host's Nth byte (from 1) ...
    uint8_t flip_mask = 0;         // ... has these bits flipped on its way to the chip
    bool real_time = false;        // HEXPUSH_CHIP_REAL_TIME=1
    bool reset_on_attach = false;  // HEXPUSH_CHIP_RESET_ON_ATTACH=1
    int requests_fd = -1;          // HEXPUSH_CHIP_REQUESTS: descriptor of the runner's requests
    int answers_fd = -1;           // HEXPUSH_CHIP_ANSWERS: descriptor for the module's answers
};

settings settings_from_environment();

}  // namespace chip

#endif
