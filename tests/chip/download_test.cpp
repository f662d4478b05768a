// Whole downloads with the real hexpush into the simulated chip: what the chip's flash and EEPROM
// hold after, what its own writes were, the console, and the started program's pin.
#include "tests/chip/download.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/chip/case_printer.h"
#include "tests/support/case_names.h"

namespace {

using case_printer::operator<<;

struct blink_case {
    const char* name;
    const pic_part* chip;
    unsigned long baud;
};

class blink_download : public testing::TestWithParam<blink_case> {};

// The example lands where the bootloader puts each word, and once started it runs: RB0 toggles
// again and again, and only after the run command.
TEST_P(blink_download, lands_in_flash_and_eeprom_and_runs) {
    const blink_case& c = GetParam();
    const unsigned long baud = c.baud;
    chip_process chip(chip_options(*c.chip, baud, {"--watch=rb0"}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    const run_result run = download(chip, baud, BLINK);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(after_banner(run.out), BLINK_CONSOLE);
    EXPECT_TRUE(chip.wait_for_events("edge", 2, RUN_SECONDS)) << chip.account();
    ASSERT_TRUE(chip.stop()) << chip.account();

    const word_map file = hex_file_words(BLINK);
    const word_map firmware = firmware_words(baud, *c.chip);
    const uint32_t reset_slot = c.chip->reset_slot();
    word_map held = chip.memory();
    for (uint32_t a = 0; a < RESET_WORDS; a++) {
        EXPECT_EQ(held[a], firmware.at(a)) << "the bootloader's jump at " << a;
        if (file.count(a) != 0) {
            EXPECT_EQ(held[reset_slot + a], file.at(a)) << "slot word " << a;
        }
    }
    ASSERT_NE(file.at(CONFIG_ADDRESS), firmware.at(CONFIG_ADDRESS));
    EXPECT_EQ(held[CONFIG_ADDRESS], firmware.at(CONFIG_ADDRESS)) << "the chip cannot write it";
    EXPECT_EQ(held, after_download(firmware, file, *c.chip));

    const std::vector<std::string> log = chip.log();
    const auto run_command = std::find(log.begin(), log.end(), "rx ED");
    const auto first_edge = std::find_if(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("edge ", 0) == 0;
    });
    EXPECT_LT(run_command, first_edge) << chip.account();
}

INSTANTIATE_TEST_SUITE_P(
    chips_and_speeds, blink_download,
    testing::Values(blink_case{"16f877_at_9600", pic_part_named("16f877"), 9600},
                    blink_case{"16f877_at_115200", pic_part_named("16f877"), 115200},
                    blink_case{"16f874_at_115200", pic_part_named("16f874"), 115200}),
    case_name());

struct level_case {
    const char* name;
    const char* word;  // the diagnostic word; empty for level 0
    int level;
};

// The worked example's console for a bootloader that answers the first call, as the chip does.
std::string answered_at_first_call(std::string console, int level) {
    const std::string search = "Looking for bootloader - ";
    const size_t from = console.find(search) + search.size();
    console.replace(from, console.find(" - OK\n", from) - from, level == 2 ? "[EA] {EB} ." : ".");
    return console;
}

class worked_example_download : public testing::TestWithParam<level_case> {};

// At the default speed, 9600: the console to the byte, every byte both ways, and the image in
// the chip, its reset words in the slot.
TEST_P(worked_example_download, console_line_and_memory_are_exact) {
    const level_case& c = GetParam();
    chip_process chip(chip_options(9600));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    scratch_folder files("chip-worked");
    std::vector<std::string> args = {"-P" + chip.line(), worked_example_file(files.path())};
    if (*c.word)
        args.insert(args.begin(), c.word);
    const run_result run = run_hexpush(args, RUN_SECONDS);
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(after_banner(run.out),
              answered_at_first_call(worked_example::console(c.level, chip.line()), c.level));
    EXPECT_EQ(run.err, "");
    const worked_example::bytes sent = worked_example::line_bytes();
    EXPECT_EQ(chip.received(), worked_example::bytes(sent.begin() + 2, sent.end()));
    EXPECT_EQ(chip.sent(), (std::vector<uint8_t>{0xEB, 0xE7, 0xE4, 0xE7, 0xE4, 0xE7, 0xE4, 0xE4}));
    EXPECT_EQ(chip.memory(), after_download(firmware_words(9600), worked_example::memory()));
}

INSTANTIATE_TEST_SUITE_P(levels, worked_example_download,
                         testing::Values(level_case{"level_0", "", 0},
                                         level_case{"level_1", "-DEBUG_MODE=1", 1},
                                         level_case{"level_2", "-DEBUG_MODE=2", 2}),
                         case_name());

// The write events of the group of four that holds address when the chip holds file: each of its
// words, in address order (0x0000-0x0003 in the reset slot, words the file does not bring 3FFF).
std::vector<std::string> group_written(const word_map& file, uint32_t address) {
    const uint32_t first = address & ~3u;
    std::vector<std::string> writes;
    for (uint32_t a = first; a < first + 4; a++) {
        const auto word = file.find(a);
        const uint32_t at = a < RESET_WORDS ? DEFAULT_PART.reset_slot() + a : a;
        writes.push_back(program_write(at, word == file.end() ? 0x3FFF : word->second));
    }
    return writes;
}

// Downloads one after another into one chip, each after a reset (the chip resets as each host
// opens the line): the same file writes only the download marker's two bytes, its clearing (S
// counted on) at the first frame and its setting at the end; a changed word writes its group of
// four, or its EEPROM byte, between the two. Each step's file is the one before with one word
// changed.
TEST(downloads_after_a_reset, write_only_the_groups_that_changed) {
    struct step {
        const char* name;
        uint32_t address;  // the word changed; 0xFFFF for none
        uint16_t value;
    };
    const std::vector<step> steps = {
        {"the same file", 0xFFFF, 0},
        {"a program word", 0x000E, 0x3005},
        {"a reset word", 0x0001, 0x2806},
        {"an EEPROM byte", 0x2105, 0x00C4},
    };
    chip_process chip(chip_options(115200, {"--reset-on-attach", "--real-time"}));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    scratch_folder files("chip-again");
    word_map file = hex_file_words(BLINK);
    const run_result first = download(chip, 115200, BLINK);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    ASSERT_FALSE(session_events(chip, 1, "write").empty()) << chip.account();

    size_t session = 1;
    uint8_t s = 0xFF;  // the marker's count, as the first download into the fresh chip left it
    for (const step& c : steps) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> changed;
        if (c.address != 0xFFFF) {
            file[c.address] = c.value;
            changed = c.address >= EEPROM_BASE ? std::vector<std::string>{eeprom_write(
                                                     c.address, static_cast<uint8_t>(c.value))}
                                               : group_written(file, c.address);
        }
        const std::vector<std::string> writes = session_writes(changed, s++);
        const std::string path = files.write(name_part(c.name) + ".hex", hex_text_of(file, 16));
        const run_result run = download(chip, 115200, path);
        session++;
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(past_search(run), BLINK_WRITTEN);
        EXPECT_EQ(session_events(chip, session, "reset").size(), 1u) << chip.account();
        EXPECT_EQ(session_events(chip, session, "write"), writes) << chip.account();
    }
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(chip.memory(),
              with_complete_marker(overlaid(firmware_words(115200), placed(file, DEFAULT_PART)),
                                   DEFAULT_PART, s));
}

// Every byte of the data EEPROM but the marker's two at its top, written back to back 16 to a
// frame, each read back before the next; a byte the EEPROM already holds (FF) is not written
// again. The ID words and the configuration word are taken and not written.
TEST(eeprom_ids_and_configuration, all_bytes_land_and_the_chips_own_words_stay) {
    word_map file = {{0x2000, 0x0001},
                     {0x2001, 0x0002},
                     {0x2002, 0x0003},
                     {0x2003, 0x0004},
                     {CONFIG_ADDRESS, 0x3F3A}};
    std::vector<std::string> writes;
    for (uint32_t i = 0; i < DEFAULT_PART.eeprom_bytes - MARKER_EEPROM_BYTES; i++) {
        const uint8_t byte = static_cast<uint8_t>(i * 151 + 7);  // every value once
        // Some words carry high bits too: only the low byte is the EEPROM's.
        file[EEPROM_BASE + i] = static_cast<uint16_t>((i % 16 == 5 ? 0x3F00 : 0) | byte);
        if (byte != 0xFF)
            writes.push_back("eeprom " + hex_part(EEPROM_BASE + i) + " " +
                             (byte < 0x10 ? "0" : "") + hex_part(byte));
    }
    chip_process chip(chip_options(115200));
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    scratch_folder files("chip-eeprom");
    const run_result run = download(chip, 115200, files.write("e.hex", hex_text_of(file, 16)));
    ASSERT_TRUE(chip.stop()) << chip.account();

    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(past_search(run), "Writing: .................. - OK\nActivating program... - OK\n");
    EXPECT_EQ(chip.events("write"), first_session_writes(writes)) << chip.account();
    const word_map firmware = firmware_words(115200);
    const word_map held = chip.memory();
    EXPECT_EQ(held, after_download(firmware, file));
    EXPECT_EQ(held.at(CONFIG_ADDRESS), firmware.at(CONFIG_ADDRESS));
    EXPECT_EQ(held.count(0x2000), 0u);
}

}  // namespace
