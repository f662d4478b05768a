// hexpush-target for the tests (see target_process.h).
#include "tests/support/target_process.h"

#include <gtest/gtest.h>

#include <sstream>

#include "simulators/common/event_log.h"
#include "tests/support/worked_example.h"

namespace {

// Generous: the limit only keeps a target that never comes up from hanging the run.
constexpr double START_SECONDS = 10.0;

}  // namespace

target_process::target_process(const std::vector<std::string>& options, line_kind kind,
                               chip_model model) {
    std::vector<std::string> args = {"--log", folder_.file("log"), "--dump",
                                     folder_.file("dump.hex")};
    if (model == whole_chip)
        args.push_back("--whole-chip");
    if (kind == tcp_port)
        args.insert(args.end(), {"--listen", "127.0.0.1:0"});
    args.insert(args.end(), options.begin(), options.end());
    process_ = std::make_unique<child_process>(HEXPUSH_TARGET_PROGRAM, args);
    // The first line of its output is the line's path, or the address it listens on.
    if (!process_->wait_for_output("\n", START_SECONDS))
        return;
    line_ = process_->out().substr(0, process_->out().find('\n'));
    if (kind == tcp_port) {
        const size_t colon = line_.rfind(':');
        if (colon != std::string::npos)
            port_ = static_cast<uint16_t>(std::stoul(line_.substr(colon + 1)));
    }
}

target_process::~target_process() {
    process_.reset();  // ends the target before its folder goes
}

bool target_process::finish(double seconds) {
    return process_->wait(seconds);
}

std::vector<std::string> target_process::log() const {
    return event_log_lines(folder_.file("log"));
}

std::vector<std::string> target_process::events(const std::string& kind) const {
    return events_of_kind(log(), kind);
}

std::vector<uint8_t> target_process::received() const {
    return event_bytes(events("rx"));
}

word_map target_process::memory() const {
    return hex_file_words(folder_.file("dump.hex"));
}

std::string target_process::account() const {
    std::string text = "hexpush-target's log:\n";
    for (const std::string& line : log())
        text += line + "\n";
    return text + "its output:\n" + process_->out() + process_->err();
}

void expect_worked_example_landed(const target_process& target) {
    EXPECT_EQ(target.events("frame"), worked_example::frame_events());
    EXPECT_EQ(target.received(), worked_example::line_bytes());
    EXPECT_EQ(target.memory(), worked_example::memory());
    EXPECT_EQ(target.events("start").size(), 1u);
}
