// The chip's USART as silicon has it, with the usart program (usart.asm) in the chip: RC6 is the
// USART's while the serial port is on, whatever TRISC<6> says, and the port's once SPEN clears;
// turning the transmitter off resets it, and TRMT says whether its shift register is empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/echo_program.h"
#include "tests/support/case_names.h"
#include "tests/support/chip_process.h"

namespace {

using case_printer::operator<<;

constexpr uint8_t RELEASE = 'R', CUT = 'C', LOW_SPEED = 'L';

std::string usart_firmware() {
    return "--firmware=" + test_program_file("usart", 9600);
}

struct direction_case {
    const char* name;
    const char* chip;
    uint8_t command;  // the program's command that keeps TRISC<6> set or cleared
};

class tx_pin : public testing::TestWithParam<direction_case> {};

// TRISC<6> set, as the datasheet asks, or cleared, as older code has it: either way the USART
// drives TX while SPEN is set, and with SPEN cleared the port does (its low heard as a break).
TEST_P(tx_pin, is_the_usarts_while_the_serial_port_is_on_and_the_ports_after) {
    const direction_case& c = GetParam();
    chip_process chip({usart_firmware(), std::string("--chip=") + c.chip});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), 9600);
        host.send({c.command, 0x41});
        EXPECT_EQ(host.receive(2, 10.0),
                  (std::vector<uint8_t>{static_cast<uint8_t>(c.command + 1), 0x42}))
            << chip.account();
        host.send({RELEASE});
        EXPECT_EQ(host.receive(2, 10.0), (std::vector<uint8_t>{0x00, RELEASE + 1}))
            << chip.account();
        host.send({0x42});
        EXPECT_EQ(host.receive(1, 10.0), std::vector<uint8_t>{0x43}) << chip.account();
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    const std::vector<std::string> sent = chip.events("tx");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "00 framing-error"), 1) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(directions, tx_pin,
                         testing::Values(direction_case{"input_16f877", "16f877", 'I'},
                                         direction_case{"output_16f877", "16f877", 'O'},
                                         direction_case{"input_16f874a", "16f874a", 'I'},
                                         direction_case{"output_16f874a", "16f874a", 'O'}),
                         case_name());

struct chip_case {
    const char* name;
    const char* chip;
};

class transmitter : public testing::TestWithParam<chip_case> {};

// A byte written to TXREG and the transmitter turned off at once, and on again: the byte is
// dropped with the transmitter's reset, TRMT reads set after both writes of TXSTA (02, then 26)
// and never clear before the next byte, which goes out whole. Three times over: gpsim's own
// transmitter sends garbage then unless a bit's edge happens to fall between the few
// instructions of the cut, one time in some forty.
TEST_P(transmitter, turned_off_drops_its_byte_and_reads_empty) {
    chip_process chip({usart_firmware(), std::string("--chip=") + GetParam().chip});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), 9600);
        for (int i = 0; i < 3; i++) {
            host.send({CUT});
            EXPECT_EQ(host.receive(4, 10.0), (std::vector<uint8_t>{0x02, 0x26, 0x00, 0x00}))
                << "cut " << i << "\n"
                << chip.account();
            host.send({0x41});
            EXPECT_EQ(host.receive(1, 10.0), std::vector<uint8_t>{0x42}) << chip.account();
        }
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
}

// BRGH cleared for a while and set again, TXEN kept: the next byte goes out at the line's speed.
// gpsim's own generator then times the transmitter's next bit for a cycle gone, and the
// transmitter stops after the start bit with TRMT clear for ever.
TEST_P(transmitter, sends_at_the_rate_that_brgh_gives_after_a_change) {
    chip_process chip({usart_firmware(), std::string("--chip=") + GetParam().chip});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), 9600);
        host.send({LOW_SPEED});
        EXPECT_EQ(host.receive(1, 10.0), std::vector<uint8_t>{LOW_SPEED + 1}) << chip.account();
        host.send({0x41});
        EXPECT_EQ(host.receive(1, 10.0), std::vector<uint8_t>{0x42}) << chip.account();
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(chips, transmitter,
                         testing::Values(chip_case{"16f877", "16f877"},
                                         chip_case{"16f873a", "16f873a"}),
                         case_name());

}  // namespace
