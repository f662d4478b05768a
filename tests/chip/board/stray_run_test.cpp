// A run command (ED) that no complete download sent: a data byte of a frame that the chip could
// not take as a frame, or a byte that comes after the session has closed. Each case plays the
// host on the line with the frames of a download, the three of a program that toggles RB0
// taken, and then a fault with an ED in it. The chip, held to real time so that the idle end is
// where a board has it, must not start the program at the fault, must stay in its bootloader after
// a reset (the window passes, RB0 never moves), and must take the next download with hexpush, which
// then starts the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "firmware/replies.inc"
#include "tests/chip/board/command_bytes_program.h"
#include "tests/chip/board/raw_download.h"
#include "tests/chip/case_printer.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;
constexpr uint8_t RUN = 0xED;
// Well past the bootloader's idle end (3 s without a byte), and past its entry window (1 s).
constexpr unsigned IDLE_PASSED_SECONDS = 5;
constexpr unsigned WINDOW_PASSED_SECONDS = 2;
// Well past the frame gap (40 ms) that ends a frame whose bytes stop.
constexpr useconds_t GAP_PASSED_MICROSECONDS = 300000;
// How long a test listens for a reply that must not come.
constexpr double NO_MORE_SECONDS = 1.0;

enum class fault {
    count_damaged,          // the 4th frame's count 08 arrives as 09
    write_command_lost,     // the 4th frame comes without its E3
    run_after_a_cut_frame,  // the 4th frame stops after its header; an ED follows the gap
    run_after_idle_end,     // the host goes after three frames; an ED comes after the idle end
    last_byte_resent,       // the 4th frame's replies are lost; its last byte (ED) is sent
                            // again after the idle end, as hexpush resends after "No response"
};

struct stray_case {
    const char* name;
    fault what;
    uint8_t reply;  // the chip's one answer to the fault
};

const stray_case CASES[] = {
    {"count_damaged_before_a_run_byte_on_", fault::count_damaged, REFUSE_COUNT},
    {"write_command_lost_before_a_run_byte_on_", fault::write_command_lost, REFUSE_SESSION},
    {"run_after_a_cut_frame_on_", fault::run_after_a_cut_frame, REFUSE_SESSION},
    {"run_after_the_idle_end_on_", fault::run_after_idle_end, REFUSE_SESSION},
    {"last_byte_resent_after_the_idle_end_on_", fault::last_byte_resent, REFUSE_SESSION},
};

// Plays the fault on the line, after the three frames; what the chip answered to it.
std::vector<uint8_t> play(chip_host& host, fault what, std::vector<uint8_t> frame) {
    switch (what) {
        case fault::count_damaged:
            frame[3] = 0x09;
            host.send(frame);
            break;
        case fault::write_command_lost:
            host.send(std::vector<uint8_t>(frame.begin() + 1, frame.end()));
            break;
        case fault::run_after_a_cut_frame:
            host.send(std::vector<uint8_t>(frame.begin(), frame.begin() + 5));
            usleep(GAP_PASSED_MICROSECONDS);
            host.send({RUN});
            break;
        case fault::run_after_idle_end:
            sleep(IDLE_PASSED_SECONDS);
            host.send({RUN});
            break;
        case fault::last_byte_resent:
            host.send(frame);
            host.drain(0.5, RAW_REPLY_SECONDS);  // the replies that the host never heard
            sleep(IDLE_PASSED_SECONDS);
            host.send({frame.back()});
            break;
    }
    return host.receive(2, NO_MORE_SECONDS);
}

class stray_run : public testing::TestWithParam<std::tuple<stray_case, family_case>> {};

TEST_P(stray_run, stays_in_the_bootloader_and_takes_the_next_download) {
    const stray_case& c = std::get<0>(GetParam());
    const pic_part& part = std::get<1>(GetParam()).chip;
    chip_process chip(chip_options(part, BAUD, {"--watch=rb0", "--real-time"}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    const word_map program = command_bytes_program();
    const auto frames = group_frames(program);
    ASSERT_EQ(frames.at(RUN_BYTES_GROUP).size(), 13u);
    ASSERT_EQ(frames.at(RUN_BYTES_GROUP).back(), RUN);
    {
        chip_host host(chip.line(), BAUD);
        ASSERT_TRUE(host.is_open());
        host.send({0xEA});
        ASSERT_EQ(host.receive(1, RAW_REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << chip.account();
        // The whole toggling program, E3 in the data of its last frame.
        for (const uint16_t address : TOGGLE_GROUPS) {
            ASSERT_EQ(send_frame(host, frames.at(address)), (std::vector<uint8_t>{DATA_OK, DONE}))
                << std::hex << address << chip.account();
        }
        EXPECT_EQ(play(host, c.what, frames.at(RUN_BYTES_GROUP)), std::vector<uint8_t>{c.reply})
            << chip.account();
        usleep(GAP_PASSED_MICROSECONDS);
    }
    EXPECT_EQ(chip.events("edge"), std::vector<std::string>())
        << "the program was started at the fault" << chip.account();

    ASSERT_TRUE(chip.reset()) << chip.account();
    sleep(WINDOW_PASSED_SECONDS);
    EXPECT_EQ(chip.events("edge"), std::vector<std::string>())
        << "the program was started after the reset" << chip.account();
    scratch_folder files("chip-stray-run");
    const run_result run =
        download(chip, BAUD, files.write("program.hex", hex_text_of(program, 16)));
    EXPECT_EQ(run.status, 0) << run.out << run.err << chip.account();
    const std::string written = past_search(run);
    EXPECT_EQ(written.rfind("Writing: ", 0), 0u) << written;
    EXPECT_TRUE(ends_with(written, STARTED)) << written;
    EXPECT_TRUE(chip.wait_for_events("edge", 2, RUN_SECONDS)) << chip.account();
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(missing_word(chip.memory(), program, part), "") << chip.account();
}

INSTANTIATE_TEST_SUITE_P(families, stray_run,
                         testing::Combine(testing::ValuesIn(CASES), testing::ValuesIn(FAMILIES)),
                         combined_case_name());

}  // namespace
