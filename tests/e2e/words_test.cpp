// The opt-in words of the command line, end to end: --help and --version without a line,
// --timeout against a target that never answers, --progress into a pipe, and --reset on a
// pseudo-terminal. A pseudo-terminal has no modem lines (TIOCMGET fails on both ends), so the
// target cannot see the reset pulse itself; the MCR writes are tested on the double
// (tests/serial/reset_line_test.cpp), and here the run around the pulse must stay exact.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/version.h"
#include "tests/support/advice_lines.h"
#include "tests/support/masked_figures.h"
#include "tests/support/session.h"

namespace {

// A line of --progress: the figures that depend only on the blocks written, then the rate and
// the time left, which depend on timing, or nothing when too little time was measured.
void expect_progress_line(const std::string& line, const std::string& fixed) {
    ASSERT_EQ(line.compare(0, fixed.size(), fixed), 0) << line;
    const std::string rest = digits_masked(line.substr(fixed.size()));
    EXPECT_TRUE(rest.empty() || rest == "  # words/s  #:# left") << line;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(InformationWords, HelpAndVersionAnswerWithoutAPort) {
    run_result version = run_hexpush({"--version", "-P/nonexistent/port", "prog.hex"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "hexpush " HEXPUSH_VERSION "\n");
    EXPECT_EQ(version.err, "");

    run_result help = run_hexpush({"-P/nonexistent/port", "prog.hex", "--help", "--version"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.compare(0, USAGE.size(), USAGE), 0) << help.out;
    EXPECT_NE(help.out.find("\n  --timeout=SECONDS "), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
}

// The search gives up after the limit with the line's path as given; the file is never read.
TEST(TimeoutWord, ASilentBootloaderEndsTheSearch) {
    target_process target({"--ignore-syncs", "4294967295"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    run_result run = run_hexpush({"--timeout=1", "-P" + target.line(), "/nonexistent/prog.hex"});
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 1);
    const std::string search = after_banner(run.out);
    const std::string start = "Looking for bootloader - ";
    ASSERT_GT(search.size(), start.size() + 1) << search;
    EXPECT_EQ(search.substr(0, start.size()), start);
    EXPECT_EQ(search.find_first_not_of('.', start.size()), search.size() - 1) << search;
    EXPECT_EQ(search.back(), '\n');
    EXPECT_EQ(run.err, "No bootloader answered on " + target.line() + " in 1 s\n" +
                           advice_lines::SEARCH_HEARD_NOTHING);
    const std::vector<uint8_t> rx = target.received();
    ASSERT_FALSE(rx.empty());
    EXPECT_EQ(rx, std::vector<uint8_t>(rx.size(), 0xEA));
    EXPECT_TRUE(target.events("frame").empty());
}

// Standard output is a pipe here: plain lines at each further tenth. The example's blocks hold
// 2, 16, 5, 1 and 12 of its 36 words, so the tenths reached are 5, 6 and 10.
TEST(ProgressWord, PlainLinesIntoAPipeAndTheWordsLandExactly) {
    const std::string hex = std::string(HEXPUSH_SOURCE_DIR) + "/examples/blink.hex";
    target_process target({"--baud", "115200"});
    run_result run = run_hexpush({"--progress", "-S115200", "-P" + target.line(), hex});
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = lines_of(after_banner(run.out));
    ASSERT_EQ(lines.size(), 6u) << run.out;
    EXPECT_EQ(lines[0], "Looking for bootloader - . - OK");
    expect_progress_line(lines[1], "Writing:  50%  18/36 words");
    expect_progress_line(lines[2], "Writing:  63%  23/36 words");
    expect_progress_line(lines[3], "Writing: 100%  36/36 words");
    EXPECT_EQ(digits_masked(lines[4]), "Writing: # words in # blocks, #.# s - OK");
    EXPECT_EQ(lines[4].substr(0, 31), "Writing: 36 words in 5 blocks, ") << lines[4];
    EXPECT_EQ(lines[5], "Activating program... - OK");
    EXPECT_EQ(target.memory(), hex_file_words(hex));
}

class ResetWordTest : public testing::TestWithParam<std::string> {};

TEST_P(ResetWordTest, TheRunAroundThePulseIsExact) {
    target_process target({"--ignore-syncs", "2"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    run_result run = run_hexpush(
        {"--reset=" + GetParam(), "-P" + target.line(), worked_example_file(target.folder())});
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(after_banner(run.out), worked_example::console(0, target.line()));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(target.received(), worked_example::line_bytes());
    EXPECT_EQ(target.memory(), worked_example::memory());
}

INSTANTIATE_TEST_SUITE_P(Lines, ResetWordTest, testing::Values("dtr", "rts"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
