// Reading the module's settings (see settings.h).
#include "simulators/chip/module/settings.h"

#include <stdlib.h>

namespace chip {

namespace {

std::string text_of(const char* name) {
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

int descriptor_of(const char* name) {
    const std::string value = text_of(name);
    return value.empty() ? -1 : atoi(value.c_str());
}

}  // namespace

settings settings_from_environment() {
    settings s;
    s.log_file = text_of("HEXPUSH_CHIP_LOG");
    s.dump_file = text_of("HEXPUSH_CHIP_DUMP");
    s.watch_pin = text_of("HEXPUSH_CHIP_WATCH");
    const std::string flip = text_of("HEXPUSH_CHIP_FLIP");
    if (!flip.empty()) {
        char* end = nullptr;
        s.flip_byte = strtoul(flip.c_str(), &end, 0);
        s.flip_mask = *end == ':' ? static_cast<uint8_t>(strtoul(end + 1, nullptr, 0)) : 0x01;
    }
    s.real_time = text_of("HEXPUSH_CHIP_REAL_TIME") == "1";
    s.reset_on_attach = text_of("HEXPUSH_CHIP_RESET_ON_ATTACH") == "1";
    s.requests_fd = descriptor_of("HEXPUSH_CHIP_REQUESTS");
    s.answers_fd = descriptor_of("HEXPUSH_CHIP_ANSWERS");
    return s;
}

}  // namespace chip
