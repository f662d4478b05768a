// The bootloader's entry window, with the chip held to real time: a program already loaded starts
// when the window runs out, and with none loaded the bootloader stays for a host that comes later.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/chip/download.h"

namespace {

// The window is about a second from the reset; the program's first toggle of RB0 follows within
// a few instructions of its start.
constexpr double WINDOW_CYCLES = 1.0 * CHIP_CPS;
constexpr double START_CYCLES = 0.001 * CHIP_CPS;

TEST(entry_window, a_loaded_program_starts_when_it_runs_out) {
    chip_process chip(
        {"--firmware=" + firmware_file(9600), "--load=" + BLINK, "--watch=rb0", "--real-time"});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    EXPECT_TRUE(chip.wait_for_events("edge", 1, RUN_SECONDS)) << chip.account();
    ASSERT_TRUE(chip.stop()) << chip.account();
    const std::vector<std::string> edges = chip.events("edge");
    ASSERT_FALSE(edges.empty()) << chip.account();
    const double cycle = std::stod(edges.front().substr(edges.front().find(' ')));
    EXPECT_GE(cycle, WINDOW_CYCLES);
    EXPECT_LT(cycle, WINDOW_CYCLES + START_CYCLES);
}

// With no program loaded the window's end leaves the bootloader waiting; seconds later a host
// still finds it at its first call.
TEST(entry_window, without_a_program_the_bootloader_stays) {
    chip_process chip(chip_options(115200, {"--real-time"}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    sleep(2);
    const run_result run = download(chip, 115200, BLINK);
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(after_banner(run.out), BLINK_CONSOLE);
}

}  // namespace
