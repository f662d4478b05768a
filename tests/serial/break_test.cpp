// The ending's port restoration, which the driver sets as the break routine: run while the port is
// open (here in the middle of a receive wait, where a break is acted on), it must drop what the
// UART holds to send and then leave the port as port_close does; run when the port is not open,
// it must not touch the port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serial/byte_io.h"
#include "serial/ending.h"
#include "serial/port.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"

using machine_double::machine;
using machine_double::port_access;

namespace {

struct break_case {
    const char* port_text;
    uint8_t vector;
    int uart;  // index of the UART in the double's registers
    uint8_t mask_bit;
};

void PrintTo(const break_case& c, std::ostream* os) {
    *os << c.port_text;
}

class BreakRoutineTest : public testing::TestWithParam<break_case> {
  protected:
    void SetUp() override { reset_program_state(); }
};

// The port's accesses from a break in the middle of a receive wait, or from port_close called
// at the same point when close_instead is set.
std::vector<port_access> accesses_of_ending_in_a_wait(const char* port_text, bool close_instead) {
    reset_program_state();
    port_open(port_text, 9600);
    std::vector<port_access> ending;
    machine().on_wait = [&] {
        if (machine().waits != 3)
            return;
        size_t before = machine().log.size();
        if (close_instead)
            port_close();
        else
            restore_port_for_ending();
        ending.assign(machine().log.begin() + static_cast<long>(before), machine().log.end());
    };
    (void)receive_byte(5);
    return ending;
}

TEST_P(BreakRoutineTest, RestoresAnOpenPortAsPortCloseDoes) {
    const break_case& c = GetParam();
    const std::vector<port_access> closed = accesses_of_ending_in_a_wait(c.port_text, true);
    const std::vector<port_access> broken = accesses_of_ending_in_a_wait(c.port_text, false);
    ASSERT_FALSE(closed.empty());
    // The run ends unfinished: the transmit FIFO is cleared first, then the FIFOs left off.
    const uint16_t fcr = static_cast<uint16_t>(c.uart == 0 ? 0x3FA : 0x2FA);
    std::vector<port_access> dropped_then_closed = {{port_access::write, fcr, 0x05},
                                                    {port_access::write, fcr, 0x00}};
    dropped_then_closed.insert(dropped_then_closed.end(), closed.begin(), closed.end());
    EXPECT_EQ(broken, dropped_then_closed);

    EXPECT_EQ(machine().ier[c.uart], 0);
    EXPECT_EQ(machine().mcr[c.uart], 0);
    EXPECT_TRUE(machine().pic_mask & c.mask_bit);
    EXPECT_EQ(machine().vectors[c.vector], machine_double::bios_vector(c.vector));
    EXPECT_EQ(port_is_open, 0);
}

TEST_P(BreakRoutineTest, LeavesAPortThatIsNotOpenAlone) {
    const break_case& c = GetParam();
    port_open(c.port_text, 9600);
    port_close();
    machine().log.clear();
    restore_port_for_ending();
    EXPECT_TRUE(machine().log.empty());
}

INSTANTIATE_TEST_SUITE_P(Ports, BreakRoutineTest,
                         testing::Values(break_case{"com1", 0x0C, 0, 0x10},
                                         break_case{"com2", 0x0B, 1, 0x08}),
                         [](const testing::TestParamInfo<break_case>& info) {
                             return std::string(info.param.port_text);
                         });

}  // namespace
