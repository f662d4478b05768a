// Downloads that the chip must not take: a host at a speed the firmware was not built for, and
// frames refused by their count, a line error in them, their checksum or their addresses, with
// nothing of them written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simulators/common/event_log.h"
#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/support/advice_lines.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

struct speed_case {
    const char* name;
    unsigned long chip_baud;  // the firmware's
    unsigned long host_baud;
};

class wrong_speed : public testing::TestWithParam<speed_case> {};

// The calls reach the chip as garbage and its answers reach the host as garbage: the search
// goes on until hexpush's limit ends it.
TEST_P(wrong_speed, the_search_never_succeeds) {
    const speed_case& c = GetParam();
    chip_process chip(chip_options(c.chip_baud, {"--real-time"}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    const run_result run = download(chip, c.host_baud, BLINK, {"--timeout=3"});
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(run.status, 1) << run.out << run.err;
    const std::string search = after_banner(run.out);
    const std::string start = "Looking for bootloader - ";
    EXPECT_EQ(search.compare(0, start.size(), start), 0) << search;
    EXPECT_EQ(search.find(" - OK"), std::string::npos) << search;
    EXPECT_GT(chip.received().size(), 1u) << "the calls never left";
    EXPECT_TRUE(chip.events("write").empty()) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(speeds, wrong_speed,
                         testing::Values(speed_case{"host_slower", 115200, 9600},
                                         speed_case{"host_faster", 9600, 115200}),
                         case_name());

// The default chip and a 4K part, whose region and EEPROM end lower.
constexpr const pic_part& P16F877 = DEFAULT_PART;
constexpr const pic_part& P16F874 = *pic_part_named("16f874");

struct refusal_case {
    const char* name;
    word_map words;      // one frame's
    const char* option;  // hexpush-chip's option that spoils a byte on the line, or empty
    const char* reply;
    std::string err;  // the line of advice after the refusal
    const pic_part* chip = &DEFAULT_PART;
    // For a line error: the host's bytes that the chip heard before its reply, the whole frame.
    size_t heard = 0;
};

// 16 words from address on, none of whose bytes is a command.
word_map block_at(uint32_t address) {
    word_map words;
    for (uint32_t i = 0; i < 16; i++)
        words[address + i] = static_cast<uint16_t>(0x1000 + 0x111 * i);
    return words;
}

class refused_frame : public testing::TestWithParam<refusal_case> {};

// The frame is refused with its byte and the run ends with status 1; the chip writes nothing
// of it. A frame with a line error is taken to its end before its refusal. After a reset the
// bootloader takes a download as ever.
TEST_P(refused_frame, writes_nothing_and_the_bootloader_works_after_a_reset) {
    const refusal_case& c = GetParam();
    std::vector<std::string> more = {"--reset-on-attach"};
    if (*c.option)
        more.push_back(c.option);
    chip_process chip(chip_options(*c.chip, 115200, more));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    scratch_folder files("chip-refused");
    const run_result refused =
        download(chip, 115200, files.write("refused.hex", hex_text_of(c.words, 32)));
    const run_result next = download(chip, 115200, BLINK);
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(refused.status, 1) << refused.err;
    EXPECT_EQ(after_banner(refused.out),
              std::string("Looking for bootloader - . - OK\nWriting: . - data error [") + c.reply +
                  "]\n");
    EXPECT_EQ(refused.err, c.err);
    EXPECT_EQ(session_events(chip, 1, "write"), std::vector<std::string>()) << chip.account();
    if (c.heard != 0) {
        const std::vector<std::string> log = chip.log();
        const auto reply = std::find(log.begin(), log.end(), std::string("tx ") + c.reply);
        EXPECT_EQ(events_of_kind(std::vector<std::string>(log.begin(), reply), "rx").size(),
                  c.heard)
            << chip.account();
    }

    EXPECT_EQ(next.status, 0) << next.out << next.err;
    EXPECT_EQ(past_search(next), BLINK_WRITTEN);
    EXPECT_EQ(session_events(chip, 2, "reset").size(), 1u) << chip.account();
    EXPECT_EQ(chip.memory(),
              after_download(firmware_words(115200, *c.chip), hex_file_words(BLINK), *c.chip));
}

// The spoilt byte is counted from the first byte the host sends: its one call, then the
// frame's command, address, count (5th) and checksum, then the data (7th to 38th).
INSTANTIATE_TEST_SUITE_P(
    frames, refused_frame,
    testing::Values(
        refusal_case{"count_flipped", block_at(0x0100), "--flip=5", "F1",
                     advice_lines::REFUSED_COUNT},
        refusal_case{"data_byte_flipped", block_at(0x0100), "--flip=12", "F2",
                     advice_lines::REFUSED_CHECKSUM},
        refusal_case{"checksum_flipped", block_at(0x0100), "--flip=6:0x80", "F2",
                     advice_lines::REFUSED_CHECKSUM},
        refusal_case{"framing_error_in_the_checksum", block_at(0x0100), "--framing-error=6", "F5",
                     advice_lines::REFUSED_INCOMPLETE, &P16F877, 38},
        refusal_case{"framing_error_in_a_data_byte", block_at(0x0100), "--framing-error=12", "F5",
                     advice_lines::REFUSED_INCOMPLETE, &P16F877, 38},
        refusal_case{"framing_error_in_the_last_byte", block_at(0x0100), "--framing-error=38", "F5",
                     advice_lines::REFUSED_INCOMPLETE, &P16F877, 38},
        refusal_case{
            "into_the_region", block_at(P16F877.boot_start() - 8), "", "F3",
            advice_lines::into_the_region(P16F877.boot_start() - 8, P16F877.boot_start() + 7)},
        refusal_case{
            "end_of_the_region", block_at(P16F877.flash_words - 16), "", "F3",
            advice_lines::into_the_region(P16F877.flash_words - 16, P16F877.flash_words - 1)},
        refusal_case{
            "past_the_region", block_at(P16F877.flash_words - 2), "", "F3",
            advice_lines::where_no_memory(P16F877.flash_words - 2, P16F877.flash_words + 13)},
        refusal_case{"id_gap", block_at(ID_BASE), "", "F3",
                     advice_lines::where_no_memory(ID_BASE, ID_BASE + 15)},
        refusal_case{"past_the_eeprom", block_at(0x2200 - 8), "", "F3",
                     advice_lines::into_the_marker(0x2200 - 8, 0x2200 + 7)},
        // Words that the 16F877 takes, in the 16F874's region and past its EEPROM.
        refusal_case{
            "16f874_region", block_at(P16F874.boot_start()), "", "F3",
            advice_lines::into_the_region_of_4k(P16F874.boot_start(), P16F874.boot_start() + 15),
            &P16F874},
        refusal_case{"16f874_past_the_eeprom", block_at(0x2180), "", "F3",
                     advice_lines::into_the_marker(0x2180, 0x218F), &P16F874}),
    case_name());

}  // namespace
