// The command line of hexpush-chip and its help text.
#ifndef HEXPUSH_SIMULATORS_CHIP_RUNNER_OPTIONS_H
#define HEXPUSH_SIMULATORS_CHIP_RUNNER_OPTIONS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "simulators/common/long_options.h"
#include "simulators/common/parts.h"

namespace chip {

// --write-time: gpsim's own writes (off), or the datasheet's typical or longest times.
enum class write_time_mode { off, typical, max };

struct options {
    std::string chip = DEFAULT_PART.name;  // a name of PIC_PARTS (simulators/common/parts.h)
    unsigned long clock = 20000000;
    unsigned long baud = 9600;
    std::string firmware;  // empty: the bootloader built for clock and baud
    std::string dump;
    std::string log;
    std::string load;
    bool reset_on_attach = false;
    bool real_time = false;
    write_time_mode write_time = write_time_mode::off;
    std::string watch;  // a port pin, e.g. rb0
    unsigned long flip_byte = 0;
    uint8_t flip_mask = 0x01;
    unsigned long framing_error = 0;  // the host's byte sent with low stop bits; 0 for none
};

using parsed_options = long_options::parsed<options>;

parsed_options parse_options(const std::vector<std::string>& args);

extern const char HELP_TEXT[];

}  // namespace chip

#endif
