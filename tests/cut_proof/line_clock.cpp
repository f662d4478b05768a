// The chip's cycles from its log (see line_clock.h).
#include "tests/cut_proof/line_clock.h"

#include <stdlib.h>

namespace cut_proof {

namespace {

bool is_edge(const std::string& line) {
    return line.rfind("edge ", 0) == 0;
}

// "edge rc7 123456": the cycle after the pin's name.
uint64_t cycle_of(const std::string& line) {
    return strtoull(line.c_str() + line.rfind(' ') + 1, nullptr, 10);
}

}  // namespace

size_t log_clock::last(const std::string& event) const {
    for (size_t i = lines.size(); i > 0; i--) {
        if (lines[i - 1] == event)
            return i - 1;
    }
    return lines.size();
}

bool log_clock::edge_before(size_t index, uint64_t& cycle) const {
    for (size_t i = index; i > 0; i--) {
        if (is_edge(lines[i - 1])) {
            cycle = cycle_of(lines[i - 1]);
            return true;
        }
    }
    return false;
}

bool log_clock::edge_after(size_t index, uint64_t& cycle) const {
    for (size_t i = index; i < lines.size(); i++) {
        if (is_edge(lines[i])) {
            cycle = cycle_of(lines[i]);
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> log_clock::sent_from(size_t index) const {
    std::vector<uint8_t> bytes;
    for (size_t i = index; i < lines.size(); i++) {
        if (lines[i].rfind("tx ", 0) == 0 && lines[i].find("framing-error") == std::string::npos)
            bytes.push_back(static_cast<uint8_t>(strtoul(lines[i].c_str() + 3, nullptr, 16)));
    }
    return bytes;
}

size_t log_clock::edges_after(size_t index) const {
    size_t count = 0;
    for (size_t i = index; i < lines.size(); i++)
        count += is_edge(lines[i]) ? 1 : 0;
    return count;
}

size_t log_clock::edges() const {
    size_t count = 0;
    for (const std::string& line : lines)
        count += is_edge(line) ? 1 : 0;
    return count;
}

uint64_t log_clock::edge(size_t number) const {
    for (const std::string& line : lines) {
        if (is_edge(line) && number-- == 0)
            return cycle_of(line);
    }
    return 0;
}

}  // namespace cut_proof
