// The firmware at other clocks than 20 MHz, each on a chip at that clock: the 4 MHz file that
// hexpush-chip finds by its clock and speed, the 4 MHz file with brown-out off, and a bootloader
// assembled for a clock and speed of its own (16 MHz, 38400 baud, built by the tests' build as
// docs/firmware.md shows). The download lands and the program runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

struct clock_case {
    const char* name;
    std::vector<std::string> options;  // hexpush-chip's
    std::string firmware;              // the HEX file the chip runs
    unsigned long baud;
};

std::string shipped(const std::string& name) {
    return std::string(HEXPUSH_FIRMWARE_DIR) + "/" + name;
}

std::string built_here(const std::string& name) {
    return std::string(HEXPUSH_CHIP_TEST_FIRMWARE) + "/" + name;
}

class other_clock : public testing::TestWithParam<clock_case> {};

TEST_P(other_clock, download_lands_and_the_program_runs) {
    const clock_case& c = GetParam();
    std::vector<std::string> options = c.options;
    options.push_back("--watch=rb0");
    chip_process chip(options);
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    // A chip that never answers ends the run soon.
    const run_result run = download(chip, c.baud, BLINK, {"--timeout=10"});
    ASSERT_EQ(run.status, 0) << run.out << run.err << chip.account();
    EXPECT_EQ(after_banner(run.out), BLINK_CONSOLE);
    EXPECT_TRUE(chip.wait_for_events("edge", 2, RUN_SECONDS)) << chip.account();
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(chip.memory(), after_download(hex_file_words(c.firmware), hex_file_words(BLINK)));
}

INSTANTIATE_TEST_SUITE_P(
    clocks, other_clock,
    testing::Values(
        clock_case{"4mhz_at_9600",
                   {"--clock=4000000", "--baud=9600"},
                   shipped("hexpush-boot-16f877-4mhz-9600.hex"),
                   9600},
        clock_case{"4mhz_at_19200_brown_out_off",
                   {"--clock=4000000",
                    "--firmware=" + shipped("hexpush-boot-16f877-4mhz-19200-bor-off.hex")},
                   shipped("hexpush-boot-16f877-4mhz-19200-bor-off.hex"),
                   19200},
        clock_case{"16mhz_at_38400_built_here",
                   {"--clock=16000000", "--firmware=" + built_here("boot-16f877-16mhz-38400.hex")},
                   built_here("boot-16f877-16mhz-38400.hex"),
                   38400}),
    case_name());

}  // namespace
