// A download that fails, and hexpush run again at once, without a reset: the chip, which drains
// the line after its refusal, answers the new run's search and takes its whole download, which
// starts the program. The failed runs: a file with a word in the bootloader's region (F3), and a
// frame whose first data byte the line flips (F2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/board/command_bytes_program.h"
#include "tests/chip/case_printer.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;

struct failure_case {
    const char* name;
    bool word_in_the_region;        // the failed run's file has one
    std::vector<std::string> chip;  // hexpush-chip's options for the fault
};

const failure_case CASES[] = {
    {"after_a_word_in_the_region_on_", true, {}},
    // The line's 7th byte: the first data byte of the first frame, after the call.
    {"after_a_checksum_refused_on_", false, {"--flip=7"}},
};

class retry_at_once : public testing::TestWithParam<std::tuple<failure_case, family_case>> {};

TEST_P(retry_at_once, gets_through) {
    const failure_case& c = std::get<0>(GetParam());
    const pic_part& part = std::get<1>(GetParam()).chip;
    chip_process chip(chip_options(part, BAUD, c.chip));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    scratch_folder files("chip-retry");
    word_map failing = command_bytes_program();
    if (c.word_in_the_region)
        failing[part.boot_start()] = 0x0123;
    const run_result failed =
        download(chip, BAUD, files.write("failing.hex", hex_text_of(failing, 16)));
    ASSERT_EQ(failed.status, 1) << failed.out << failed.err << chip.account();

    const word_map program = command_bytes_program();
    const run_result run =
        download(chip, BAUD, files.write("program.hex", hex_text_of(program, 16)));
    EXPECT_EQ(run.status, 0) << run.out << run.err << chip.account();
    const std::string written = past_search(run);
    EXPECT_EQ(written.rfind("Writing: ", 0), 0u) << written;
    EXPECT_TRUE(ends_with(written, STARTED)) << written;
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(missing_word(chip.memory(), program, part), "") << chip.account();
}

INSTANTIATE_TEST_SUITE_P(families, retry_at_once,
                         testing::Combine(testing::ValuesIn(CASES), testing::ValuesIn(FAMILIES)),
                         combined_case_name());

}  // namespace
