// A program that drives RC6, the USART's TX pin, low with its first instructions: the bootloader
// starts it only once the E4 that answers the run command has left the pin, stop bit and all, so
// the host hears E4 whole and the download ends well. Downloaded with hexpush; the chip's log
// shows the E4 after the ED without a framing error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/support/case_names.h"

namespace {

constexpr unsigned long BAUD = 115200;

// The reset words: RC6 low, then an output, then a loop (the program starts in bank 0).
word_map rc6_low_program() {
    return {{0x0000, 0x1307},   // bcf   PORTC, 6
            {0x0001, 0x1683},   // bsf   STATUS, RP0
            {0x0002, 0x1307},   // bcf   TRISC, 6
            {0x0003, 0x2803}};  // goto  0x0003
}

class rc6_program : public testing::TestWithParam<family_case> {};

TEST_P(rc6_program, started_after_the_run_reply_leaves_the_pin) {
    const pic_part& part = GetParam().chip;
    chip_process chip(chip_options(part, BAUD));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    scratch_folder files("chip-rc6-program");
    const run_result run =
        download(chip, BAUD, files.write("program.hex", hex_text_of(rc6_low_program(), 16)));
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(run.status, 0) << run.out << run.err << chip.account();
    EXPECT_TRUE(ends_with(run.out, STARTED)) << run.out;

    const std::vector<std::string> log = chip.log();
    const auto run_command = std::find(log.begin(), log.end(), "rx ED");
    ASSERT_NE(run_command, log.end()) << chip.account();
    const auto reply = std::find_if(
        run_command, log.end(), [](const std::string& line) { return line.rfind("tx ", 0) == 0; });
    ASSERT_NE(reply, log.end()) << chip.account();
    EXPECT_EQ(*reply, "tx E4") << chip.account();
}

INSTANTIATE_TEST_SUITE_P(families, rc6_program, testing::ValuesIn(FAMILIES), case_name());

}  // namespace
