// The reset pulse on DTR or RTS: the MCR writes, the line out of its resting state for two whole
// tick periods from the next tick (inactive with the lines on, active with them held off), and
// MCR back to the value port_open wrote.
#include "serial/reset_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serial/modem_lines.h"
#include "serial/port.h"
#include "tests/support/case_names.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"

using machine_double::machine;
using machine_double::port_access;

namespace {

struct pulse_case {
    const char* name;
    const char* port;
    reset_line_choice line;
    uint16_t mcr;           // the MCR's port
    uint8_t inactive_mcr;   // what the MCR holds during the pulse
    uint32_t started_tick;  // the tick within which the pulse begins
    bool lines_held_off = false;
};

void PrintTo(const pulse_case& c, std::ostream* os) {
    *os << c.name;
}

class ResetPulseTest : public testing::TestWithParam<pulse_case> {};

TEST_P(ResetPulseTest, TakesTheLineInactiveForTwoWholeTicksThenBack) {
    const pulse_case& c = GetParam();
    reset_program_state();
    hold_modem_lines_off(c.lines_held_off);
    const uint8_t resting = c.lines_held_off ? 0x08 : 0x0B;
    port_open(c.port, 9600);
    machine().log.clear();
    machine().tick = c.started_tick;
    int index = c.mcr == 0x3FC ? 0 : 1;
    std::vector<uint8_t> mcr_at_waits;
    machine().on_wait = [&] { mcr_at_waits.push_back(machine().mcr[index]); };

    pulse_reset_line(c.line);

    EXPECT_EQ(machine().log, (std::vector<port_access>{{port_access::write, c.mcr, c.inactive_mcr},
                                                       {port_access::write, c.mcr, resting}}));
    // One tick to reach the next tick, then two whole ones; the line stays inactive throughout.
    EXPECT_EQ(machine().tick, c.started_tick + 3);
    EXPECT_EQ(mcr_at_waits, std::vector<uint8_t>(3, c.inactive_mcr));
    EXPECT_EQ(machine().mcr[index], resting);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ResetPulseTest,
    testing::Values(
        pulse_case{"DtrOnCom1", "com1", RESET_LINE_DTR, 0x3FC, 0x0A, 0},
        pulse_case{"RtsOnCom1", "com1", RESET_LINE_RTS, 0x3FC, 0x09, 0},
        pulse_case{"DtrOnCom2", "COM2", RESET_LINE_DTR, 0x2FC, 0x0A, 0},
        // The count wraps from 65535 to 0 during the pulse.
        pulse_case{"RtsAcrossTheWrap", "com1", RESET_LINE_RTS, 0x3FC, 0x09, 65534},
        // With the lines held off the pulse raises its line alone.
        pulse_case{"DtrRaisedWithTheLinesHeldOff", "com1", RESET_LINE_DTR, 0x3FC, 0x09, 0, true},
        pulse_case{"RtsRaisedWithTheLinesHeldOff", "COM2", RESET_LINE_RTS, 0x2FC, 0x0A, 0, true}),
    case_name());

TEST(ResetPulse, NoLineChosenTouchesNothing) {
    reset_program_state();
    port_open("com1", 9600);
    machine().log.clear();
    pulse_reset_line(RESET_LINE_NONE);
    EXPECT_TRUE(machine().log.empty());
    EXPECT_EQ(machine().tick, 0u);
    EXPECT_EQ(machine().mcr[0], 0x0B);
}

}  // namespace
