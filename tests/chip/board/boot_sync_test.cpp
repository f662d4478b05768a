// A host's call that comes just after a reset and is followed by nothing (a terminal opened on
// the line, a host that went away): the bootloader answers it, and a complete program still
// starts by itself, at the idle end after the call (3 s) instead of at the entry window's end.
// A second call close behind the first is not answered, and a frame cut off after the call is
// dropped without a word. The chip is held to real time; the program toggles RB0, whose edges
// carry the chip's cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/chip/board/command_bytes_program.h"
#include "tests/chip/board/raw_download.h"
#include "tests/chip/case_printer.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;
// The bootloader's idle end after the last byte, and the latest the program can then start after
// its last edge before the reset: the call comes within the entry window (1 s) of the reset, and
// the reset within a toggle (40 ms) of that edge.
constexpr double IDLE_SECONDS = 3.0, LATEST_START_SECONDS = 4.2;

struct boot_case {
    const char* name;
    std::vector<uint8_t> bytes;  // sent at once after the reset
};

const boot_case CASES[] = {
    {"sync_on_", {0xEA}},
    {"sync_twice_on_", {0xEA, 0xEA}},
    {"sync_and_a_cut_frame_on_", {0xEA, 0xE3, 0x01, 0x00}},
};

double cycle_of(const std::string& edge) {
    return std::stod(edge.substr(edge.find(' ')));
}

class boot_sync : public testing::TestWithParam<std::tuple<boot_case, family_case>> {};

TEST_P(boot_sync, is_answered_and_the_complete_program_starts_at_the_idle_end) {
    const boot_case& c = std::get<0>(GetParam());
    const pic_part& part = std::get<1>(GetParam()).chip;
    chip_process chip(chip_options(part, BAUD, {"--watch=rb0", "--real-time"}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    scratch_folder files("chip-boot-sync");
    const run_result run =
        download(chip, BAUD, files.write("program.hex", hex_text_of(command_bytes_program(), 16)));
    ASSERT_EQ(run.status, 0) << run.out << run.err << chip.account();
    ASSERT_TRUE(chip.wait_for_events("edge", 2, RUN_SECONDS)) << chip.account();

    chip_host host(chip.line(), BAUD);
    ASSERT_TRUE(host.is_open());
    ASSERT_TRUE(chip.reset()) << chip.account();
    const size_t before = chip.events("edge").size();
    host.send(c.bytes);
    EXPECT_EQ(host.receive(1, RAW_REPLY_SECONDS), std::vector<uint8_t>{0xEB}) << chip.account();
    ASSERT_TRUE(chip.wait_for_events("edge", before + 2, 2 * LATEST_START_SECONDS))
        << chip.account();
    EXPECT_EQ(host.drain(0.5, RAW_REPLY_SECONDS), std::vector<uint8_t>()) << chip.account();
    ASSERT_TRUE(chip.stop()) << chip.account();

    // Edges of the program before the reset, and after it: at most one (the reset letting the
    // pin go) before the idle end, then the program's.
    const std::vector<std::string> edges = chip.events("edge");
    ASSERT_GE(edges.size(), before + 2) << chip.account();
    const double last_before = cycle_of(edges[before - 1]);
    const auto early = std::count_if(edges.begin() + before, edges.end(), [&](const auto& e) {
        return cycle_of(e) < last_before + IDLE_SECONDS * CHIP_CPS;
    });
    EXPECT_LE(early, 1) << chip.account();
    const auto started = std::find_if(edges.begin() + before, edges.end(), [&](const auto& e) {
        return cycle_of(e) >= last_before + IDLE_SECONDS * CHIP_CPS;
    });
    ASSERT_NE(started, edges.end()) << chip.account();
    EXPECT_LE(cycle_of(*started), last_before + LATEST_START_SECONDS * CHIP_CPS) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(families, boot_sync,
                         testing::Combine(testing::ValuesIn(CASES), testing::ValuesIn(FAMILIES)),
                         combined_case_name());

}  // namespace
