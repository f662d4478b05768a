// Reading the module's settings (see settings.h).
#include "simulators/chip/module/settings.h"

#include <stdlib.h>

namespace chip {

namespace {

std::string text_of(const char* name) {
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

double seconds_of(const char* name) {
    const std::string value = text_of(name);
    return value.empty() ? 0 : strtod(value.c_str(), nullptr);
}

int descriptor_of(const char* name) {
    const std::string value = text_of(name);
    return value.empty() ? -1 : atoi(value.c_str());
}

}  // namespace

settings settings_from_environment() {
    settings s;
    s.log_file = text_of(link::LOG_FILE);
    s.dump_file = text_of(link::DUMP_FILE);
    s.watch_pin = text_of(link::WATCH_PIN);
    const std::string flip = text_of(link::FLIP);
    if (!flip.empty())
        s.flip = link::flip_of(flip);
    s.framing_error = strtoul(text_of(link::FRAMING_ERROR).c_str(), nullptr, 10);
    s.real_time = text_of(link::REAL_TIME) == link::ON;
    s.reset_on_attach = text_of(link::RESET_ON_ATTACH) == link::ON;
    s.writes.buffer = text_of(link::WRITE_BUFFER) == link::ON;
    s.writes.program_seconds = seconds_of(link::PROGRAM_WRITE_TIME);
    s.writes.eeprom_seconds = seconds_of(link::EEPROM_WRITE_TIME);
    s.requests_fd = descriptor_of(link::REQUESTS_FD);
    s.answers_fd = descriptor_of(link::ANSWERS_FD);
    return s;
}

}  // namespace chip
