// The chip's watchdog as on silicon, with the watchdog program (watchdog.asm) in the chip and the
// watchdog on: it resets the chip each time it runs out, for as long as the program does not
// clear it, with TO clear in STATUS after each reset; at its base period (18 ms) with the
// postscaler at 1:1 or the prescaler given to TMR0, at 1:128 (2.3 s) as after a reset; and
// clrwdt, 5 ms apart for about four times its period, keeps it from running out until the clears
// stop. gpsim 0.31 halted the whole simulation at the first time-out
// (simulators/chip/module/watchdog.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/echo_program.h"
#include "tests/support/case_names.h"
#include "tests/support/chip_process.h"

namespace {

using case_printer::operator<<;

// The program's report: REPORT with STATUS's TO and PD, both set after the power-on and TO
// clear after a watchdog reset; '.' after each clear.
constexpr uint8_t POWER_ON_REPORT = 0x78, WATCHDOG_REPORT = 0x68, CLEARED = '.';
// OPTION_REG: the prescaler to the watchdog at 1:1 or 1:128 (PSA set), or to TMR0 (PSA clear).
constexpr uint8_t POSTSCALER_1 = 0x08, POSTSCALER_128 = 0xFF, PRESCALER_TO_TMR0 = 0x07;
// Far longer than the simulation takes at any load; no case waits it out when the chip is right.
constexpr double SECONDS = 60.0;

struct watchdog_case {
    const char* name;
    const char* chip;
    uint8_t option_bits;
    uint8_t clears;  // per start, before the program lets the watchdog run out
    int resets;      // watchdog resets to see
};

const watchdog_case CASES[] = {
    {"postscaler_1_to_1_on_16f877", "16f877", POSTSCALER_1, 0, 6},
    {"prescaler_given_to_tmr0_on_16f877", "16f877", PRESCALER_TO_TMR0, 0, 6},
    {"postscaler_1_to_128_on_16f877", "16f877", POSTSCALER_128, 0, 3},
    {"cleared_for_a_while_on_16f877", "16f877", POSTSCALER_1, 14, 4},
    {"postscaler_1_to_1_on_16f877a", "16f877a", POSTSCALER_1, 0, 6},
    {"cleared_for_a_while_on_16f877a", "16f877a", POSTSCALER_1, 14, 4},
};

// What the line carries from the power-on through the last reset to see: each start's report
// and its dots.
std::vector<uint8_t> expected_line(const watchdog_case& c) {
    std::vector<uint8_t> bytes;
    for (int start = 0; start <= c.resets; start++) {
        bytes.push_back(start == 0 ? POWER_ON_REPORT : WATCHDOG_REPORT);
        bytes.insert(bytes.end(), c.clears, CLEARED);
    }
    return bytes;
}

class watchdog : public testing::TestWithParam<watchdog_case> {};

TEST_P(watchdog, resets_the_chip_each_time_it_runs_out) {
    const watchdog_case& c = GetParam();
    chip_process chip(
        {"--firmware=" + test_program_file("watchdog", 9600), std::string("--chip=") + c.chip});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), 9600);
        ASSERT_TRUE(host.is_open());
        host.send({c.option_bits, c.clears});
        const std::vector<uint8_t> expected = expected_line(c);
        EXPECT_EQ(host.receive(expected.size(), SECONDS), expected) << chip.account();
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    // None of them the module's own.
    EXPECT_TRUE(chip.events("reset").empty()) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(settings, watchdog, testing::ValuesIn(CASES), case_name());

}  // namespace
