// Program memory written per aligned group of four words: a word that a frame brings alone lands
// with its three neighbours as they were (in the reset slot, which a session writes whole: blank),
// on the 16F877 and on the 16F877A, whose flash takes a group at once through its write buffer;
// the group's four words are written in address order on both. The one firmware file of the 8K
// parts downloads on both families.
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

struct group_case {
    const char* name;
    const char* chip;
    uint32_t address;  // the one word of the second download
};

class one_word : public testing::TestWithParam<group_case> {};

// After a first download, a file of one changed word: the word lands, its group's three other
// words keep their values (the reset slot's are blank: no frame of the session brought them),
// and nothing else is written but the group's four words and the marker.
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
    // The group's four words, between the marker's S counted on and its D set, and no others.
    const word_map held = chip.memory();
    const uint32_t placed_at = placed(change, *model).begin()->first;
    const uint32_t group = placed_at & ~(WRITE_GROUP_WORDS - 1u);
    std::vector<std::string> group_words;
    for (uint32_t address = group; address < group + WRITE_GROUP_WORDS; address++) {
        const auto word = held.find(address);
        group_words.push_back(program_write(address, word == held.end() ? 0x3FFF : word->second));
    }
    EXPECT_EQ(session_events(chip, 2, "write"), session_writes(group_words, 0xFF, *model))
        << chip.account();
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

// The 8K parts' firmware on the 16F877A: the example lands and runs, and the same file again
// writes no program word and no EEPROM byte but the marker's two, once each: S counted on at
// the first frame, D set at the end.
TEST(a_part_download, lands_runs_and_an_unchanged_download_writes_only_the_marker) {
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
    EXPECT_EQ(session_events(chip, 2, "write"), session_writes({}, 0xFF, *model)) << chip.account();
    const word_map once =
        after_download(firmware_words(BAUD, *model), hex_file_words(BLINK), *model);
    EXPECT_EQ(chip.memory(), after_download(once, hex_file_words(BLINK), *model));
}

class one_file : public testing::TestWithParam<family_case> {};

// The firmware file of the 8K parts, run on a part of either family: a download ends complete
// and leaves the file's words (the family test of the first firmware is gone).
TEST_P(one_file, downloads_on_both_families) {
    const pic_part& part = GetParam().chip;
    const std::string firmware = std::string(HEXPUSH_FIRMWARE_DIR) + "/hexpush-boot-16f877-20mhz-" +
                                 std::to_string(BAUD) + ".hex";
    chip_process chip({std::string("--chip=") + part.name, "--firmware=" + firmware});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    const run_result run = download(chip, BAUD, BLINK);
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(past_search(run), BLINK_WRITTEN);
    EXPECT_EQ(chip.memory(), after_download(hex_file_words(firmware), hex_file_words(BLINK), part))
        << chip.account();
}

INSTANTIATE_TEST_SUITE_P(parts, one_file, testing::ValuesIn(FAMILIES), case_name());

}  // namespace
