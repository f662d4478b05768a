// Writing and reading the event log (see event_log.h).
#include "simulators/common/event_log.h"

#include <fstream>

bool event_log::open(const std::string& path) {
    file_.reset();
    if (path.empty())
        return true;
    file_.reset(fopen(path.c_str(), "we"));
    return file_ != nullptr;
}

void event_log::add(const std::string& event) {
    if (!file_)
        return;
    fputs(event.c_str(), file_.get());
    fputc('\n', file_.get());
    fflush(file_.get());
}

std::vector<std::string> event_log_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> events_of_kind(const std::vector<std::string>& lines,
                                        const std::string& kind) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.compare(0, kind.size() + 1, kind + " ") == 0)
            found.push_back(line.substr(kind.size() + 1));
        else if (line == kind)
            found.push_back("");
    }
    return found;
}

std::vector<uint8_t> event_bytes(const std::vector<std::string>& events) {
    std::vector<uint8_t> bytes;
    for (const std::string& e : events)
        bytes.push_back(static_cast<uint8_t>(std::stoul(e.substr(0, 2), nullptr, 16)));
    return bytes;
}
