// Where hexpush-chip's parts are: the gpsim module and the bootloader firmware. Each is looked
// for beside the program as it is installed (<prefix>/bin/hexpush-chip with
// <prefix>/lib/hexpush/gpsim and <prefix>/share/hexpush/firmware, wherever the prefix now is), then
// in the build tree that built it, then under the prefix it was built for.
#ifndef HEXPUSH_SIMULATORS_CHIP_RUNNER_LOCATIONS_H
#define HEXPUSH_SIMULATORS_CHIP_RUNNER_LOCATIONS_H

#include <string>

namespace chip {

// hexpush-boot-<chip>-<clock in MHz>mhz-<baud>.hex, e.g. hexpush-boot-16f877-20mhz-9600.hex.
std::string firmware_name(const std::string& chip, unsigned long clock, unsigned long baud);
// The firmware file called name; empty when there is none.
std::string find_firmware(const std::string& name);
// The module's shared library; empty when there is none.
std::string find_module();

}  // namespace chip

#endif
