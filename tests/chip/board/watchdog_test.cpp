// The bootloader built with the watchdog on (the tests' own build of it, board_files.h), with the
// chip's self-writes as long as the datasheet allows (8 ms, the CPU halted through each): a
// download of 512 program words and nearly every EEPROM byte goes through to its start, also
// right after a program that gave the prescaler to TMR0 (tmr0_prescaler.asm, the watchdog then
// at its base period, shorter than a few writes) went back to the bootloader with goto 0x0000.
// gpsim's watchdog runs at its typical period (18 ms), longer than one write, so the program also
// shows what the bootloader made of OPTION_REG: started again, it finds it FF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/board/board_files.h"
#include "tests/chip/board/command_bytes_program.h"
#include "tests/chip/case_printer.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

// A loop at 0x0004, reached from the reset words; 512 words that never run; every EEPROM byte
// below the marker's two.
word_map large_program(const pic_part& part) {
    word_map words = {{0x0000, 0x2804}, {0x0004, 0x2804}};
    for (uint32_t i = 0; i < 0x200; i++)
        words[0x0100 + i] = static_cast<uint16_t>((0x0A00 + 0x13 * i) & 0x3FFF);
    for (uint32_t i = 0; i < part.eeprom_bytes - MARKER_EEPROM_BYTES; i++)
        words[EEPROM_BASE + i] = static_cast<uint16_t>((i * 7 + 3) & 0xFF);
    return words;
}

struct watchdog_case {
    const char* name;
    bool prescaler_to_tmr0;  // tmr0_prescaler.hex is downloaded and run first
};

const watchdog_case CASES[] = {
    {"download_on_", false},
    {"download_after_a_program_gave_the_prescaler_to_tmr0_on_", true},
};

class watchdog_on : public testing::TestWithParam<std::tuple<watchdog_case, family_case>> {};

TEST_P(watchdog_on, lets_a_download_through_to_its_start) {
    const watchdog_case& c = std::get<0>(GetParam());
    const pic_part& part = std::get<1>(GetParam()).chip;
    chip_process chip(
        chip_options(part, BOARD_BAUD,
                     {"--firmware=" + watchdog_firmware(part), "--write-time=max", "--watch=rb0"}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    if (c.prescaler_to_tmr0) {
        const run_result run = download(chip, BOARD_BAUD, board_program("tmr0_prescaler"));
        ASSERT_EQ(run.status, 0) << run.out << run.err << chip.account();
        ASSERT_TRUE(chip.wait_for_events("edge", 1, RUN_SECONDS))
            << "the program never ran" << chip.account();
        // Two reports: the second at least from a start after the program's goto 0x0000.
        chip_host host(chip.line(), BOARD_BAUD);
        ASSERT_TRUE(host.is_open());
        EXPECT_EQ(host.receive(4, RUN_SECONDS), (std::vector<uint8_t>{0x4F, 0xFF, 0x4F, 0xFF}))
            << "OPTION_REG as the program found it" << chip.account();
    }
    scratch_folder files("chip-watchdog");
    const word_map program = large_program(part);
    const run_result run =
        download(chip, BOARD_BAUD, files.write("large.hex", hex_text_of(program, 16)));
    EXPECT_EQ(run.status, 0) << run.out << run.err << chip.account();
    EXPECT_TRUE(ends_with(run.out, STARTED)) << run.out;
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(missing_word(chip.memory(), program, part), "") << chip.account();
}

INSTANTIATE_TEST_SUITE_P(families, watchdog_on,
                         testing::Combine(testing::ValuesIn(CASES), testing::ValuesIn(FAMILIES)),
                         combined_case_name());

}  // namespace
