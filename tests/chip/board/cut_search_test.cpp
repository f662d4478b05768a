// A frame cut off, its host gone: the chip drops the frame at the frame gap without a word, so the
// next host's search hears nothing but the answer to its first call. The test plays the cut
// host, then hexpush downloads: it finds the bootloader at its first call and writes the whole
// file, and the chip sent the cut host nothing after its EB.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/chip/board/command_bytes_program.h"
#include "tests/chip/board/raw_download.h"
#include "tests/chip/case_printer.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;
// Well past the frame gap (40 ms) that ends a frame whose bytes stop.
constexpr useconds_t GAP_PASSED_MICROSECONDS = 300000;

struct cut_case {
    const char* name;
    size_t bytes;  // how many bytes of the 13 of a frame of four words the host sends
};

const cut_case CASES[] = {{"after_the_command_on_", 1},
                          {"after_the_header_on_", 5},
                          {"after_a_data_byte_on_", 6},
                          {"before_the_last_byte_on_", 12}};

class cut_frame_then : public testing::TestWithParam<std::tuple<cut_case, family_case>> {};

TEST_P(cut_frame_then, the_next_search_hears_only_its_answer) {
    const cut_case& c = std::get<0>(GetParam());
    const pic_part& part = std::get<1>(GetParam()).chip;
    chip_process chip(chip_options(part, BAUD));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    const word_map program = command_bytes_program();
    {
        chip_host host(chip.line(), BAUD);
        ASSERT_TRUE(host.is_open());
        host.send({0xEA});
        ASSERT_EQ(host.receive(1, RAW_REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << chip.account();
        const std::vector<uint8_t> frame = group_frames(program).at(RUN_BYTES_GROUP);
        host.send(std::vector<uint8_t>(frame.begin(), frame.begin() + c.bytes));
        usleep(GAP_PASSED_MICROSECONDS);
    }
    scratch_folder files("chip-cut-search");
    const run_result run =
        download(chip, BAUD, files.write("program.hex", hex_text_of(program, 16)));
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(session_events(chip, 1, "tx"), std::vector<std::string>{"EB"}) << chip.account();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string out = after_banner(run.out);
    EXPECT_EQ(out.rfind("Looking for bootloader - . - OK\nWriting: ", 0), 0u) << out;
    EXPECT_TRUE(ends_with(out, STARTED)) << out;
    EXPECT_EQ(missing_word(chip.memory(), program, part), "") << chip.account();
}

INSTANTIATE_TEST_SUITE_P(families, cut_frame_then,
                         testing::Combine(testing::ValuesIn(CASES), testing::ValuesIn(FAMILIES)),
                         combined_case_name());

}  // namespace
