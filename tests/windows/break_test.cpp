// Ctrl-C under wine: SIGINT to the wine process reaches hexpush.exe as CTRL_C_EVENT, while it
// searches and while it waits for a block's reply, on a line whose far end the test plays. The
// run ends with the status of a break, with what it printed, the line's settings as it found
// them, and the port free for the next run.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>

#include "tests/support/break_console.h"
#include "tests/support/case_names.h"
#include "tests/support/pty_bootloader.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_folder.h"
#include "tests/windows/under_wine.h"

namespace {

// The exit status of a run ended by Ctrl-C or Ctrl-Break, as a shell shows SIGINT on Linux.
constexpr int BREAK_STATUS = 130;

struct break_case {
    const char* name;
    phase when;
};

void PrintTo(const break_case& c, std::ostream* os) {
    *os << c.name;
}

class CtrlCTest : public under_wine<testing::TestWithParam<break_case>> {};

TEST_P(CtrlCTest, EndsWithTheBreakStatusTheLineAsFoundAndThePortFree) {
    const break_case& c = GetParam();
    pty_pair line;
    const struct termios original = line.settings();
    scratch_folder folder("wine-break");
    child_process& exe =
        wine_->start(line.slave_path(), {"-P" + wine_->port(), worked_example_file(folder.path())});
    ASSERT_TRUE(play_until(c.when, line)) << exe.err();

    exe.signal(SIGINT);
    ASSERT_TRUE(wine_->finish(10.0));
    EXPECT_EQ(exe.exit_status(), BREAK_STATUS) << exe.err();
    EXPECT_EQ(exe.err(), "");
    const std::string banner = crlf_text(BANNER);
    ASSERT_EQ(exe.out().compare(0, banner.size(), banner), 0) << exe.out();
    EXPECT_EQ(without_search_dots(exe.out().substr(banner.size())),
              crlf_text(console_broken_in(c.when)));
    EXPECT_TRUE(same_port_settings(line.settings(), original));

    // The port can be taken again at once: a second run sends its first sync.
    line.receive(4096, 0.1);
    child_process& second = wine_->start(line.slave_path(), {"-P" + wine_->port(), "x.hex"});
    EXPECT_EQ(line.receive(1, 10.0), std::vector<uint8_t>{0xEA}) << second.err();
}

INSTANTIATE_TEST_SUITE_P(Phases, CtrlCTest,
                         testing::Values(break_case{"WhileSearching", phase::search},
                                         break_case{"WhileWaitingForABlock", phase::block_reply}),
                         case_name());

}  // namespace
