// Finding the module and the firmware (see locations.h). The build gives the folders:
// HEXPUSH_CHIP_BUILD_MODULE, HEXPUSH_CHIP_BUILD_FIRMWARE (the build tree's),
// HEXPUSH_CHIP_PREFIX (the install prefix).
#include "simulators/chip/runner/locations.h"

#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <initializer_list>
#include <vector>

namespace chip {

namespace {

constexpr char MODULE_FILE[] = "hexpush-chip.so";

// The prefix that the running program is installed under: the folder above its bin folder.
std::string running_prefix() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "";
    std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return "";
    const std::string bin = exe.substr(0, slash);
    const size_t up = bin.rfind('/');
    if (up == std::string::npos || bin.substr(up + 1) != "bin")
        return "";
    return bin.substr(0, up);
}

std::string first_readable(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (!path.empty() && access(path.c_str(), R_OK) == 0)
            return path;
    }
    return "";
}

std::string under(const std::string& prefix, const std::string& rest) {
    return prefix.empty() ? "" : prefix + "/" + rest;
}

}  // namespace

std::string firmware_name(const std::string& chip, unsigned long clock, unsigned long baud) {
    char mhz[32];
    if (clock % 1000000 == 0)
        snprintf(mhz, sizeof mhz, "%lu", clock / 1000000);
    else
        snprintf(mhz, sizeof mhz, "%g", static_cast<double>(clock) / 1e6);
    return "hexpush-boot-" + chip + "-" + mhz + "mhz-" + std::to_string(baud) + ".hex";
}

std::string find_firmware(const std::string& name) {
    const std::string folder = "share/hexpush/firmware/" + name;
    return first_readable({under(running_prefix(), folder),
                           std::string(HEXPUSH_CHIP_BUILD_FIRMWARE) + "/" + name,
                           under(HEXPUSH_CHIP_PREFIX, folder)});
}

std::string find_module() {
    const std::string file = std::string("lib/hexpush/gpsim/") + MODULE_FILE;
    return first_readable({under(running_prefix(), file), HEXPUSH_CHIP_BUILD_MODULE,
                           under(HEXPUSH_CHIP_PREFIX, file)});
}

}  // namespace chip
