// Composing the end-of-run report.
#include "simulators/bootloader/report.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "simulators/bootloader/text.h"

namespace target {

namespace {

constexpr const char PREFIX[] = "hexpush-target: ";

std::string address(std::uint32_t a) {
    return "0x" + hex(a, 4);
}

// "0x0000-0x0029, 0x0100" for the addresses of one region, in order.
std::string runs(const std::vector<std::uint32_t>& addresses) {
    std::string text;
    for (std::size_t i = 0; i < addresses.size();) {
        std::size_t j = i;
        while (j + 1 < addresses.size() && addresses[j + 1] == addresses[j] + 1)
            ++j;
        text += (text.empty() ? "" : ", ") + address(addresses[i]);
        if (j > i)
            text += '-' + address(addresses[j]);
        i = j + 1;
    }
    return text;
}

std::string span(const std::vector<std::uint32_t>& addresses) {
    if (addresses.empty())
        return "";
    return " (" + address(addresses.front()) + '-' + address(addresses.back()) + ')';
}

}  // namespace

std::string report(const report_input& in) {
    std::vector<std::uint32_t> program, eeprom, aside;
    std::string ids;  // "0x0001 at 0x2000, ..."
    std::size_t id_count = 0;
    std::optional<std::uint16_t> config;
    unsigned long rewritten = 0;
    for (const auto& [a, cell] : in.memory.cells()) {
        switch (region_of(a)) {
            case memory_region::program:
                program.push_back(a);
                break;
            case memory_region::id:
                ids += (ids.empty() ? "" : ", ") + address(cell.value) + " at " + address(a);
                ++id_count;
                break;
            case memory_region::config:
                config = cell.value;
                break;
            case memory_region::eeprom:
                eeprom.push_back(a);
                break;
            case memory_region::aside:
                aside.push_back(a);
                break;
        }
        if (cell.writes > 1)
            ++rewritten;
    }

    std::string out =
        PREFIX + count_of(program.size(), "program word") + " written" + span(program) + ", ";
    out += config ? "configuration word 0x" + hex(*config, 4) : "no configuration word";
    out += ", " + count_of(eeprom.size(), "EEPROM byte") + span(eeprom) + ", ";
    const unsigned long started = in.tally.sessions_started;
    if (in.sessions > 1)
        out += "program started in " + std::to_string(started) + " of " +
               std::to_string(in.sessions) + " sessions\n";
    else
        out += started > 0 ? "program started\n" : "program not started\n";

    out += PREFIX + count_of(in.tally.blocks, "block") + " received (" +
           std::to_string(in.tally.blocks_refused) + " refused), " +
           count_of(in.tally.bytes_ignored, "byte") + " ignored\n";
    if (in.tally.reads > 0)
        out += PREFIX + count_of(in.tally.reads, "read request") + " answered\n";
    if (in.tally.words_skipped > 0)
        out += PREFIX + count_of(in.tally.words_skipped, "word") +
               " accepted and not written (ID locations, configuration word)\n";
    if (id_count > 0)
        out += PREFIX + count_of(id_count, "ID word") + " written: " + ids + '\n';
    if (!aside.empty())
        out += PREFIX + count_of(aside.size(), "word") +
               " kept aside, outside program memory, the ID locations, the configuration word "
               "and EEPROM: " +
               runs(aside) + '\n';
    if (rewritten > 0)
        out += PREFIX + count_of(rewritten, "word") + " written more than once\n";
    if (in.trouble.bytes > 0) {
        out += PREFIX + count_of(in.trouble.bytes, "byte") + " not acted on:";
        const char* separator = " ";
        for (const std::string& problem : in.trouble.problems) {
            out += separator + problem;
            separator = "; ";
        }
        out += '\n';
    }
    if (in.paced && in.tally.frame_intervals > 0 && in.tally.frame_time.count() > 0) {
        const double rate = static_cast<double>(in.tally.frame_intervals) * 1e9 /
                            static_cast<double>(in.tally.frame_time.count());
        char text[96];
        std::snprintf(text, sizeof text, "frames arrived at %.1f bytes/s (%.0f baud)\n", rate,
                      rate * 11);
        out += PREFIX + std::string(text);
    }
    return out;
}

}  // namespace target
