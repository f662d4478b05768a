// Program memory written per aligned group of four words: a word that a frame brings alone lands
// with its three neighbours as they were, on the 16F877 and on the 16F877A, whose flash takes a
// group at once through its write buffer; the 16F877A's firmware downloads there, and a firmware
// on the other kind of part ends in a bad write (F4) without a wrong word in flash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/chip/download.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

constexpr unsigned long BAUD = 115200;
constexpr const char* A_PART = "16f877a";

// Program words that the firmware's flash does not hold: two aligned groups from 0x0100, and
// the program's four reset words.
word_map first_program() {
    word_map words;
    for (uint32_t i = 0; i < 8; i++)
        words[0x0100 + i] = static_cast<uint16_t>(0x0A10 + 0x0101 * i);
    for (uint32_t i = 0; i < RESET_WORDS; i++)
        words[i] = static_cast<uint16_t>(0x2800 + 0x10 + i);
    return words;
}

// The words of held that are neither what the chip held before nor what the download sent for
// them (the marker cleared or done at the marker), as "AAAA VVVV"; empty when none is wrong.
std::vector<std::string> wrong_words(const word_map& held, const word_map& before,
                                     const word_map& sent, const pic_part& part) {
    std::vector<std::string> wrong;
    word_map all = held;
    all.insert(before.begin(), before.end());
    all.insert(sent.begin(), sent.end());
    const auto value_in = [](const word_map& words, uint32_t address) {
        const auto at = words.find(address);
        const uint16_t blank = address >= EEPROM_BASE ? 0xFF : 0x3FFF;
        return at == words.end() ? blank : at->second;
    };
    for (const auto& [address, ignored] : all) {
        (void)ignored;
        const uint16_t value = value_in(held, address);
        const bool marker = address >= part.marker() && address < part.marker() + MARKER_WORDS;
        if (value == value_in(before, address) ||
            (sent.count(address) != 0 && value == sent.at(address)) ||
            (marker && (value == MARKER_CLEARED || value == MARKER_DONE)))
            continue;
        wrong.push_back(program_write(address, value).substr(8));
    }
    return wrong;
}

struct group_case {
    const char* name;
    const char* chip;
    uint32_t address;  // the one word of the second download
};

class one_word : public testing::TestWithParam<group_case> {};

// After a first download, a file of one changed word: the word lands, its group's three other
// words keep their values, and nothing else is written but the marker.
TEST_P(one_word, lands_with_its_three_neighbours_unchanged) {
    const group_case& c = GetParam();
    const pic_part* model = pic_part_named(c.chip);
    ASSERT_NE(model, nullptr) << c.chip;
    // Held to real time, so that the second host comes inside the entry window after its reset.
    chip_process chip(chip_options(*model, BAUD, {"--reset-on-attach", "--real-time"}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    scratch_folder files("chip-group");
    const word_map first = first_program();
    const run_result loaded =
        download(chip, BAUD, files.write("first.hex", hex_text_of(first, 16)));
    ASSERT_EQ(loaded.status, 0) << loaded.out << loaded.err;
    const word_map change = {{c.address, static_cast<uint16_t>(first.at(c.address) ^ 0x0555)}};
    const run_result run = download(chip, BAUD, files.write("one.hex", hex_text_of(change, 16)));
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(past_search(run), "Writing: . - OK\nActivating program... - OK\n");
    const word_map firmware = firmware_words(BAUD, *model);
    EXPECT_EQ(chip.memory(),
              after_download(after_download(firmware, first, *model), change, *model));
    // The group's own words and the marker's, and no others.
    const uint32_t placed_at = placed(change, *model).begin()->first;
    const uint32_t group = placed_at & ~(WRITE_GROUP_WORDS - 1u);
    for (const std::string& w : session_events(chip, 2, "write")) {
        const uint32_t address =
            static_cast<uint32_t>(std::stoul(w.substr(w.find(" ") + 1, 4), nullptr, 16));
        const bool in_group = address >= group && address < group + WRITE_GROUP_WORDS;
        const bool in_marker =
            address >= model->marker() && address < model->marker() + MARKER_WORDS;
        EXPECT_TRUE(in_group || in_marker) << w << "\n" << chip.account();
    }
    // The 16F877 writes the word that changed alone.
    if (std::string(c.chip) != A_PART) {
        EXPECT_EQ(session_events(chip, 2, "write"),
                  session_writes({program_write(placed_at, change.at(c.address))}, *model))
            << chip.account();
    }
}

INSTANTIATE_TEST_SUITE_P(
    positions, one_word,
    testing::Values(group_case{"16f877_position_0", "16f877", 0x0104},
                    group_case{"16f877_position_1", "16f877", 0x0105},
                    group_case{"16f877_position_2", "16f877", 0x0106},
                    group_case{"16f877_position_3", "16f877", 0x0107},
                    group_case{"16f877_reset_slot_position_2", "16f877", 0x0002},
                    group_case{"16f877a_position_0", A_PART, 0x0104},
                    group_case{"16f877a_position_1", A_PART, 0x0105},
                    group_case{"16f877a_position_2", A_PART, 0x0106},
                    group_case{"16f877a_position_3", A_PART, 0x0107},
                    group_case{"16f877a_reset_slot_position_2", A_PART, 0x0002}),
    case_name());

// The 16F877A's own firmware: the example lands and runs, and the same file again writes
// nothing, not even the marker.
TEST(a_part_download, lands_runs_and_an_unchanged_download_writes_nothing) {
    const pic_part* model = pic_part_named(A_PART);
    ASSERT_NE(model, nullptr) << A_PART;
    chip_process chip(
        chip_options(*model, BAUD, {"--reset-on-attach", "--real-time", "--watch=rb0"}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    const run_result first = download(chip, BAUD, BLINK);
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(after_banner(first.out), BLINK_CONSOLE);
    EXPECT_TRUE(chip.wait_for_events("edge", 2, RUN_SECONDS)) << chip.account();
    const run_result again = download(chip, BAUD, BLINK);
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(past_search(again), BLINK_WRITTEN);
    EXPECT_EQ(session_events(chip, 2, "reset").size(), 1u) << chip.account();
    EXPECT_EQ(session_events(chip, 2, "write"), std::vector<std::string>()) << chip.account();
    EXPECT_EQ(chip.memory(),
              after_download(firmware_words(BAUD, *model), hex_file_words(BLINK), *model));
}

struct mismatch_case {
    const char* name;
    const char* chip;
    const char* firmware;  // the chip in the firmware file's name
};

class other_parts_firmware : public testing::TestWithParam<mismatch_case> {};

// The firmware finds out that the part writes otherwise than it expects: the first frame ends in
// a bad write, and every word of the flash holds what it held or what the download sent for it.
TEST_P(other_parts_firmware, ends_in_a_bad_write_and_leaves_no_wrong_word) {
    const mismatch_case& c = GetParam();
    const pic_part* model = pic_part_named(c.chip);
    ASSERT_NE(model, nullptr) << c.chip;
    const std::string firmware = std::string(HEXPUSH_FIRMWARE_DIR) + "/hexpush-boot-" + c.firmware +
                                 "-20mhz-" + std::to_string(BAUD) + ".hex";
    chip_process chip({std::string("--chip=") + c.chip, "--firmware=" + firmware});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    const run_result run = download(chip, BAUD, BLINK);
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(past_search(run), "Writing: . - bad write [F4]\n");
    EXPECT_EQ(wrong_words(chip.memory(), hex_file_words(firmware),
                          placed(hex_file_words(BLINK), *model), *model),
              std::vector<std::string>())
        << chip.account();
}

INSTANTIATE_TEST_SUITE_P(
    parts, other_parts_firmware,
    testing::Values(mismatch_case{"16f877_firmware_on_a_16f877a", A_PART, "16f877"},
                    mismatch_case{"16f877a_firmware_on_a_16f877", "16f877", A_PART}),
    case_name());

}  // namespace
