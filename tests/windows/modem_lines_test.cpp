// DTR and RTS as hexpush.exe sets them under wine, seen through a stand-in for the modem lines
// that a pseudo-terminal lacks (modem_lines_stand_in.cpp), which wine's process is started with:
// each line's changes over the whole run, from the open to the end, of a download that goes
// exactly as the worked example's. hexpush-target cannot see the lines; the stand-in sees them
// as wine's serial layer would set them on a real port, from the settings that the program
// opens and sets the port with and from its calls for the lines alone.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "tests/support/case_names.h"
#include "tests/support/scoped_variable.h"
#include "tests/windows/under_wine.h"

namespace {

struct lines_case {
    const char* name;
    std::vector<std::string> words;
    std::string dtr;  // the line's values in turn, one digit a change, from off
    std::string rts;
};

void PrintTo(const lines_case& c, std::ostream* os) {
    *os << c.name;
}

class ModemLinesTest : public under_wine<testing::TestWithParam<lines_case>> {};

TEST_P(ModemLinesTest, EachLineChangesAsTheWordsSay) {
    const lines_case& c = GetParam();
    target_process target({"--ignore-syncs", "2"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string log = target.folder() + "/modem.log";
    std::vector<std::string> args = c.words;
    args.push_back("-P" + wine_->port());
    args.push_back(worked_example_file(target.folder()));
    run_result run;
    {
        scoped_variable preload("LD_PRELOAD", MODEM_LINES_STAND_IN);
        scoped_variable log_path("HEXPUSH_MODEM_LOG", log);
        run = this->run(target.line(), args);
    }
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, crlf_text(BANNER + worked_example::console(0, wine_->port())));
    EXPECT_EQ(run.err, "");
    expect_worked_example_landed(target);

    std::string dtr, rts;
    std::ifstream in(log);
    char last_dtr = '0', last_rts = '0';
    for (std::string line; std::getline(in, line);) {
        ASSERT_EQ(line.size(), 11u) << line;
        if (line[4] != last_dtr)
            dtr += last_dtr = line[4];
        if (line[10] != last_rts)
            rts += last_rts = line[10];
    }
    EXPECT_EQ(dtr, c.dtr);
    EXPECT_EQ(rts, c.rts);
}

INSTANTIATE_TEST_SUITE_P(
    StandIn, ModemLinesTest,
    testing::Values(
        // Raised with the port's settings at the open and dropped at the end.
        lines_case{"WithoutAWord", {}, "10", "10"},
        // Never raised: not at the open, nor with the line settings, nor at the end.
        lines_case{"DtrRtsOff", {"--dtr-rts-off"}, "", ""},
        // The pulse takes its line out of the held state, on and then off; the other stays off.
        lines_case{"DtrRtsOffWithResetOnDtr", {"--dtr-rts-off", "--reset=dtr"}, "10", ""},
        lines_case{"DtrRtsOffWithResetOnRts", {"--dtr-rts-off", "--reset=rts"}, "", "10"},
        // Without the hold the pulse drops its line and raises it again.
        lines_case{"ResetOnDtr", {"--reset=dtr"}, "1010", "10"}),
    case_name());

}  // namespace
