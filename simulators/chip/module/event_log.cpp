// The event log (see event_log.h).
#include "simulators/chip/module/event_log.h"

namespace chip {

event_log::event_log(const std::string& path) {
    if (!path.empty())
        file_ = fopen(path.c_str(), "we");
    // Each line reaches the file as it is added, so that a reader can follow a running chip.
    if (file_ != nullptr)
        setvbuf(file_, nullptr, _IOLBF, 0);
}

event_log::~event_log() {
    if (file_ != nullptr)
        fclose(file_);
}

void event_log::add(const std::string& event) {
    if (file_ != nullptr)
        fprintf(file_, "%s\n", event.c_str());
}

void event_log::flush() {
    if (file_ != nullptr)
        fflush(file_);
}

std::string hex(unsigned value, int digits) {
    char text[16];
    snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

}  // namespace chip
