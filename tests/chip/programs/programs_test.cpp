// The programs that the chip tests have the bootloader load, run here as the chip's firmware on
// their own, from a reset: they do to the chip what their headers say, so that a test which finds
// otherwise after a bootloader started them has found a fault of the bootloader's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/programs/eeprom_writer_program.h"
#include "tests/chip/programs/interrupt_reentry_program.h"
#include "tests/support/case_names.h"
#include "tests/support/chip_process.h"

namespace {

using case_printer::operator<<;

// Under and over as one map, over's words winning.
word_map with(word_map under, const word_map& over) {
    for (const auto& [address, value] : over)
        under[address] = value;
    return under;
}

// From a reset (EECON1.EEPGD clear) its four writes go to the data EEPROM, none to program
// memory, and RB0 rises once after the last.
TEST(eeprom_writer, writes_its_eeprom_bytes_then_sets_its_pin) {
    chip_process chip(
        {"--firmware=" + eeprom_writer_file(), std::string("--watch=") + EEPROM_WRITER_DONE_PIN});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    EXPECT_TRUE(chip.wait_for_events("edge", 1, 20.0)) << chip.account();
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(chip.events("write"), (std::vector<std::string>{"eeprom 2160 C0", "eeprom 2161 C1",
                                                              "eeprom 2162 C2", "eeprom 2163 C3"}))
        << chip.account();
    EXPECT_EQ(chip.events("edge").size(), 1u) << chip.account();
    const word_map memory = chip.memory();
    EXPECT_EQ(memory, with(eeprom_writer_words(), eeprom_writer_bytes()));
    for (unsigned stray : EEPROM_WRITER_STRAY_WORDS)
        EXPECT_EQ(memory.count(stray), 0u) << "program word " << std::hex << stray;
}

struct speed_case {
    const char* name;
    unsigned long baud;
};

// A byte from the line makes it write its EEPROM byte and jump to 0x0000 with interrupts on and
// in bank 3, which here is its own start: once the write is over, READY again. (The READY of
// its first start may come before the host has the line, or not: it is left out.)
class interrupt_reentry : public testing::TestWithParam<speed_case> {};

TEST_P(interrupt_reentry, a_byte_sends_it_to_0000_with_its_eeprom_write) {
    const unsigned long baud = GetParam().baud;
    chip_process chip({"--firmware=" + interrupt_reentry_file(baud)});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), baud);
        ASSERT_TRUE(host.is_open());
        host.drain(0.2, 5.0);
        host.send({0x41});
        EXPECT_EQ(host.receive(1, 20.0), std::vector<uint8_t>{REENTRY_READY}) << chip.account();
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(chip.events("write"), std::vector<std::string>{"eeprom 217E A7"}) << chip.account();
    EXPECT_EQ(chip.memory(), with(interrupt_reentry_words(baud), reentry_eeprom_byte()));
}

INSTANTIATE_TEST_SUITE_P(speeds, interrupt_reentry,
                         testing::Values(speed_case{"at_9600", 9600},
                                         speed_case{"at_115200", 115200}),
                         case_name());

}  // namespace
