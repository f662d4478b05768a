// The command line of hexpush-target and its help text.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_OPTIONS_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulators/bootloader/faults.h"
#include "simulators/bootloader/firmware_map.h"
#include "simulators/bootloader/firmware_session.h"
#include "simulators/common/long_options.h"

namespace target {

// Where --listen listens.
struct listen_address {
    std::string host;        // a name or a numeric address; an IPv6 one without its brackets
    std::uint16_t port = 0;  // 0: one that the system picks
};

struct target_options {
    std::string device;                    // empty: a new pseudo-terminal
    std::optional<listen_address> listen;  // instead of a line
    std::string link;
    unsigned long baud = 9600;
    bool pace = false;
    bool keep_going = false;
    // The part whose bootloader firmware's memory map frames are taken by; nullptr: the whole chip.
    const pic_part* firmware_map = nullptr;
    // With the firmware's map: the silence after which its session closes (its IDLE_MS).
    std::chrono::milliseconds idle = DEFAULT_IDLE;
    std::string dump;
    std::string log;
    fault_settings faults;
};

using parsed_options = long_options::parsed<target_options>;

parsed_options parse_options(const std::vector<std::string>& args);

// The summary that --help shows, with the firmware's figures for the default part.
std::string help_text();

}  // namespace target

#endif
