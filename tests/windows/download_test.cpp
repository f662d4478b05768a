// hexpush.exe under wine against hexpush-target on a COM port of the test's own: the worked
// example byte for byte at each level, with the CR LF line ends of Windows' text streams, and with
// HEXPUSH_OPTIONS set, and the runs that end before a download: a missing file, a missing port, a
// speed the line refuses.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/case_names.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scoped_variable.h"
#include "tests/windows/under_wine.h"

namespace {

struct level_case {
    const char* name;
    const char* level_word;  // empty for level 0
    int level;
    bool device_name;  // -P\\.\COMn rather than -PCOMn
};

void PrintTo(const level_case& c, std::ostream* os) {
    *os << c.name;
}

class WorkedExampleTest : public under_wine<testing::TestWithParam<level_case>> {};

TEST_P(WorkedExampleTest, ConsoleFramesAndMemoryAreTheLinuxBuildsWithCrLf) {
    const level_case& c = GetParam();
    target_process target({"--ignore-syncs", "2"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string port = c.device_name ? device_name() : wine_->port();
    std::vector<std::string> args = {"-P" + port, worked_example_file(target.folder())};
    if (*c.level_word)
        args.insert(args.begin(), c.level_word);
    run_result run = this->run(target.line(), args);
    ASSERT_TRUE(target.finish());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, crlf_text(BANNER + worked_example::console(c.level, port)));
    EXPECT_EQ(run.err, "");
    expect_worked_example_landed(target);
}

INSTANTIATE_TEST_SUITE_P(Levels, WorkedExampleTest,
                         testing::Values(level_case{"Level0", "", 0, false},
                                         level_case{"Level1", "-DEBUG_MODE=1", 1, false},
                                         level_case{"Level1ByDeviceName", "-DEBUG_MODE=1", 1, true},
                                         level_case{"Level2", "-DEBUG_MODE=2", 2, false}),
                         case_name());

// HEXPUSH_OPTIONS from the Windows environment: its words come before the command line's, which
// overrides the port; an unknown word names the variable.
class OptionsVariableTest : public under_wine<> {};

TEST_F(OptionsVariableTest, ItsWordsComeBeforeTheCommandLines) {
    target_process target({"--ignore-syncs", "2"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::vector<std::string> args = {"-P" + wine_->port(),
                                           worked_example_file(target.folder())};
    run_result run;
    {
        scoped_variable options("HEXPUSH_OPTIONS", "-PCOM99 -DEBUG_MODE=1 --bogus");
        run = this->run(target.line(), args);
    }
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, crlf_text(BANNER + "Unknown argument in HEXPUSH_OPTIONS:\"--bogus\"\n" +
                                 worked_example::console(1, wine_->port())));
    EXPECT_EQ(run.err, "");
    expect_worked_example_landed(target);
}

class EarlyEndTest : public under_wine<> {};

TEST_F(EarlyEndTest, AMissingFileIsReportedOnceTheBootloaderAnswered) {
    target_process target;
    run_result run = this->run(target.line(), {"-P" + wine_->port(), "/nonexistent/program.hex"});
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, crlf_text(BANNER + "Looking for bootloader - . - OK\n"));
    EXPECT_EQ(run.err, crlf_text("Can't open hex file: /nonexistent/program.hex\n"));
    EXPECT_TRUE(target.events("frame").empty());
}

// The text of a message that Windows' own reason ends: "PREFIX: reason\r\n".
void expect_message_with_reason(const std::string& err, const std::string& prefix) {
    EXPECT_EQ(err.compare(0, prefix.size(), prefix), 0) << err;
    ASSERT_GT(err.size(), prefix.size() + 2) << "no reason given: " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_EQ(err.substr(err.size() - 2), "\r\n") << err;
}

TEST_F(EarlyEndTest, AMissingPortIsReportedBeforeAnySearch) {
    run_result run = this->run("", {"-P" + wine_->port(), "/nonexistent/program.hex"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, crlf_text(BANNER));
    expect_message_with_reason(run.err, "Can't open serial port " + device_name() + ": ");
}

struct speed_case {
    const char* name;
    unsigned long baud;
};

void PrintTo(const speed_case& c, std::ostream* os) {
    *os << c.name;
}

// Speeds without a termios rate of their own, which wine on a pseudo-terminal sets as 38400: the
// program reads the line's settings back and refuses to run at another speed than it was given,
// and leaves the line as it found it.
class RefusedSpeedTest : public under_wine<testing::TestWithParam<speed_case>> {};

TEST_P(RefusedSpeedTest, EndsTheRunWithTheSpeedNamedAndNothingSent) {
    pty_pair line;
    const struct termios original = line.settings();
    const std::string speed = std::to_string(GetParam().baud);
    run_result run = this->run(line.slave_path(), {"-S" + speed, "-P" + wine_->port(), "x.hex"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.err, crlf_text("Can't set serial port " + device_name() + " to " + speed +
                                 " baud: the driver set 38400 baud\n"));
    EXPECT_TRUE(line.receive(1, 0.2).empty());
    EXPECT_TRUE(same_port_settings(line.settings(), original));
}

INSTANTIATE_TEST_SUITE_P(WineOnAPseudoTerminal, RefusedSpeedTest,
                         testing::Values(speed_case{"Baud14400", 14400},
                                         speed_case{"Baud28800", 28800},
                                         speed_case{"Baud7200", 7200},
                                         speed_case{"Baud3600", 3600}),
                         case_name());

}  // namespace
