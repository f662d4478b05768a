// A frame whose bytes stop: the test plays the host, sends a call and part of a frame, and waits.
// At the frame gap after the last byte the chip drops the frame without a word; the next byte
// that is no command (the host still there) hears F5, and after the drain the chip takes
// commands again; hexpush then downloads as ever, and no word of the cut frame lands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/chip/raw_frame.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;
// Far longer than the chip takes to see the gap: the limit only keeps a chip that never answers
// from hanging the test.
constexpr double REPLY_SECONDS = 10.0;
// Well past the frame gap (40 ms), and past the drain after a refusal (as long again): the chip
// keeps to the host's pace for seconds after each of its bytes.
constexpr useconds_t GAP_PASSED_MICROSECONDS = 300000;

// 16 words where the download below puts none, none of them 3FFF.
std::vector<uint8_t> the_frame() {
    std::vector<uint16_t> words;
    for (uint16_t i = 0; i < 16; i++)
        words.push_back(static_cast<uint16_t>(0x1234 + 0x0101 * i));
    return raw_frame(0x0800, words);
}

struct cut_case {
    const char* name;
    size_t bytes;  // how many of the frame's 37 bytes the host sends
};

class cut_frame : public testing::TestWithParam<cut_case> {};

TEST_P(cut_frame, is_dropped_and_a_stray_byte_hears_F5_and_the_next_download_lands_alone) {
    const cut_case& c = GetParam();
    chip_process chip(chip_options(BAUD));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    {
        chip_host host(chip.line(), BAUD, 2);
        ASSERT_TRUE(host.is_open());
        host.send({0xEA});
        ASSERT_EQ(host.receive(1, REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << chip.account();
        const std::vector<uint8_t> frame = the_frame();
        host.send(std::vector<uint8_t>(frame.begin(), frame.begin() + c.bytes));
        usleep(GAP_PASSED_MICROSECONDS);
        host.send({0x00});
        EXPECT_EQ(host.receive(1, REPLY_SECONDS), std::vector<uint8_t>{0xF5}) << chip.account();
        usleep(GAP_PASSED_MICROSECONDS);
    }
    const run_result run = download(chip, BAUD, BLINK);
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(session_events(chip, 1, "tx"), (std::vector<std::string>{"EB", "F5"}))
        << chip.account();
    EXPECT_EQ(session_events(chip, 1, "write"), std::vector<std::string>()) << chip.account();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(past_search(run), BLINK_WRITTEN);
    EXPECT_EQ(chip.memory(), after_download(firmware_words(BAUD), hex_file_words(BLINK)));
}

INSTANTIATE_TEST_SUITE_P(cut_after, cut_frame,
                         testing::Values(cut_case{"the_command", 1}, cut_case{"the_header", 5},
                                         cut_case{"four_data_bytes", 9},
                                         cut_case{"all_but_the_last_byte", 36}),
                         case_name());

}  // namespace
