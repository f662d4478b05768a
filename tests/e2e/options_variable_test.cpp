// HEXPUSH_OPTIONS end to end: hexpush with the variable in its environment against
// hexpush-target, the variable's words taken before the command line's, so that the command
// line's port, speed, level and limit override the variable's, and an unknown word in it named
// as the variable's.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/session.h"

namespace {

// Both texts may hold LINE, which stands for the target's line; the target runs at 115200 baud.
struct variable_case {
    const char* name;
    std::string variable;
    std::vector<std::string> args;  // before the file
    std::string console;            // standard output after the banner
};

void PrintTo(const variable_case& c, std::ostream* out) {
    *out << c.name;
}

std::string with_line(std::string text, const std::string& line) {
    for (size_t at; (at = text.find("LINE")) != std::string::npos;)
        text.replace(at, 4, line);
    return text;
}

const std::string LEVEL_1_AT_115200 =
    "COMn = LINE, SPEED = 115200\n" + worked_example::phases_console(1);

class OptionsVariableTest : public testing::TestWithParam<variable_case> {};

TEST_P(OptionsVariableTest, TheWorkedExampleLandsWithTheWinningSettings) {
    const variable_case& c = GetParam();
    target_process target({"--baud", "115200", "--ignore-syncs", "2"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    std::vector<std::string> args;
    for (const std::string& a : c.args)
        args.push_back(with_line(a, target.line()));
    args.push_back(worked_example_file(target.folder()));
    run_result run;
    {
        scoped_variable options("HEXPUSH_OPTIONS", with_line(c.variable, target.line()));
        run = run_hexpush(args);
    }
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(after_banner(run.out), with_line(c.console, target.line()));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(target.received(), worked_example::line_bytes());
    EXPECT_EQ(target.memory(), worked_example::memory());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsVariableTest,
    testing::Values(variable_case{"TheVariableAloneGivesPortSpeedAndLevel",
                                  "  -S115200\t-PLINE -DEBUG_MODE=1 --timeout=30 ",
                                  {},
                                  LEVEL_1_AT_115200},
                    variable_case{
                        "TheCommandLineOverridesEachOne",
                        "-S1200 -P/nonexistent/port -DEBUG_MODE=2 --timeout=1 --reset=dtr",
                        {"-S115200", "-PLINE", "-DEBUG_MODE=1", "--timeout=30", "--reset=rts"},
                        LEVEL_1_AT_115200},
                    variable_case{"AnUnknownWordIsNamedAsTheVariables",
                                  "--bogus -S115200 other.hex",
                                  {"-PLINE", "--bogus"},
                                  "Unknown argument in HEXPUSH_OPTIONS:\"--bogus\"\n"
                                  "Unknown argument in HEXPUSH_OPTIONS:\"other.hex\"\n"
                                  "Unknown argument :\"--bogus\"\n" +
                                      worked_example::phases_console(0)}),
    case_name());

}  // namespace
