// hexpush's plain run against hexpush-target started without a word, which plays the bootloader
// firmware on a 16F877: every example program goes in and starts, the console and the bytes on
// the line the same as against the whole chip (--whole-chip), and the target holds the words
// where the firmware puts them, with its download marker complete. A table row for each file in
// examples/, and a check that no file there lacks one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "firmware/memory_map.inc"
#include "simulators/common/parts.h"
#include "tests/support/case_names.h"
#include "tests/support/session.h"

namespace {

const std::string EXAMPLES = std::string(HEXPUSH_SOURCE_DIR) + "/examples/";

struct example_case {
    const char* name;
    const char* file;                    // in examples/
    std::vector<std::string> hex_words;  // what hexpush needs to read the file, if anything
};

void PrintTo(const example_case& c, std::ostream* os) {
    *os << c.name;
}

const example_case EXAMPLE_CASES[] = {
    {"Blink", "blink.hex", {}},
    {"BlinkInhx32", "blink-inhx32.hex", {"--inhx32"}},
    {"EepromCounter", "eeprom-counter.hex", {}},
};

// The file's words as the firmware on a 16F877 keeps them: the reset words in its reset slot,
// the ID and configuration words accepted and not written, and the download marker's D byte
// written at the run command (a fresh chip's S is erased, FF).
word_map as_the_firmware_keeps(const word_map& file) {
    word_map words;
    for (const auto& [address, word] : file) {
        if (address < 4)
            words[DEFAULT_PART.reset_slot() + address] = word;
        else if (address < 0x2000 || address >= EEPROM_BASE)
            words[address] = word;
    }
    words[EEPROM_BASE + EEPROM_MARKER_D(DEFAULT_PART.eeprom_bytes)] = 0xFF ^ MARKER_KEY;
    return words;
}

// One plain run of hexpush with the file, against a target started as chip says.
struct download {
    run_result run;
    std::vector<uint8_t> received;  // every byte the target took off the line
    word_map held;
    size_t starts = 0;
};

download download_into(target_process::chip_model chip, const example_case& c) {
    target_process target({}, target_process::pseudo_terminal, chip);
    download d;
    if (target.line().empty()) {
        ADD_FAILURE() << target.account();
        return d;
    }
    std::vector<std::string> words = {"-P" + target.line()};
    words.insert(words.end(), c.hex_words.begin(), c.hex_words.end());
    words.push_back(EXAMPLES + c.file);
    d.run = run_hexpush(words);
    EXPECT_TRUE(target.finish()) << target.account();
    d.received = target.received();
    d.held = target.memory();
    d.starts = target.events("start").size();
    return d;
}

class DefaultTarget : public testing::TestWithParam<example_case> {};

TEST_P(DefaultTarget, TakesTheExampleAsTheFirmwareAndStartsIt) {
    const example_case& c = GetParam();
    const download whole = download_into(target_process::whole_chip, c);
    const download firmware = download_into(target_process::target_default, c);
    const word_map file = hex_file_words(EXAMPLES + c.file);
    ASSERT_FALSE(file.empty());

    EXPECT_EQ(whole.run.status, 0) << whole.run.out << whole.run.err;
    EXPECT_EQ(firmware.run.status, 0) << firmware.run.out << firmware.run.err;
    EXPECT_EQ(firmware.run.out, whole.run.out);
    EXPECT_EQ(firmware.run.err, "");
    EXPECT_EQ(whole.run.err, "");
    EXPECT_NE(after_banner(firmware.run.out).find("Activating program... - OK\n"),
              std::string::npos)
        << firmware.run.out;
    EXPECT_EQ(firmware.received, whole.received) << "hexpush sent other bytes";

    EXPECT_EQ(whole.held, file);
    EXPECT_EQ(firmware.held, as_the_firmware_keeps(file));
    EXPECT_EQ(whole.starts, 1u);
    EXPECT_EQ(firmware.starts, 1u);
}

INSTANTIATE_TEST_SUITE_P(Examples, DefaultTarget, testing::ValuesIn(EXAMPLE_CASES), case_name());

// A new example gets a row above, so that the plain run into the default target covers it too.
TEST(DefaultTargetExamples, EveryHexFileOfTheExamplesHasARow) {
    std::vector<std::string> files, rows;
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES)) {
        if (entry.path().extension() == ".hex")
            files.push_back(entry.path().filename().string());
    }
    for (const example_case& c : EXAMPLE_CASES)
        rows.push_back(c.file);
    std::sort(files.begin(), files.end());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(files, rows);
}

}  // namespace
