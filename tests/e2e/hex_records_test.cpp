// HEX files end to end: each damaged file of tests/support/damaged_files.h is refused once the
// bootloader has answered, with its line on standard error, status 1 and no frame at the target;
// sound files in the shapes that PIC tools and srec_cat write land word for word.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <string>

#include "tests/e2e/session.h"
#include "tests/support/case_names.h"
#include "tests/support/damaged_files.h"

namespace {

class DamagedHexFileTest : public testing::TestWithParam<damaged::damaged_file> {};

TEST_P(DamagedHexFileTest, IsRefusedWithItsLineAndNothingIsSent) {
    target_process target;
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string hex = target.folder() + "/damaged.hex";
    std::ofstream(hex, std::ios::binary) << GetParam().text;
    run_result run = run_hexpush({"-P" + target.line(), hex});
    ASSERT_TRUE(target.finish()) << target.account();

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(after_banner(run.out), "Looking for bootloader - . - OK\n");
    EXPECT_EQ(run.err, GetParam().message);
    EXPECT_TRUE(target.events("frame").empty()) << target.account();
    EXPECT_TRUE(target.events("start").empty()) << target.account();
    EXPECT_TRUE(target.memory().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedHexFileTest, testing::ValuesIn(damaged::damaged_files()),
                         case_name());

// How a sound file is written out from a set of words.
struct file_shape {
    const char* name;
    unsigned record_bytes;  // data bytes per record at most; a gap in the addresses ends one too
    bool lower_case;
    const char* line_end;
    bool full_image;  // every program word, else the example program's words
};

void PrintTo(const file_shape& s, std::ostream* os) {
    *os << s.name;
}

// words as data records of the shape, then the end record.
std::string hex_text(const word_map& words, const file_shape& shape) {
    std::string text;
    auto it = words.begin();
    while (it != words.end()) {
        const uint32_t first = it->first;
        std::string data;
        unsigned sum = 0;
        uint32_t next = first;
        for (; it != words.end() && it->first == next && data.size() / 2 < shape.record_bytes;
             ++it, ++next) {
            char pair[8];
            snprintf(pair, sizeof pair, shape.lower_case ? "%02x%02x" : "%02X%02X",
                     it->second & 0xFF, it->second >> 8);
            data += pair;
            sum += (it->second & 0xFF) + (it->second >> 8);
        }
        const unsigned count = static_cast<unsigned>(data.size() / 2);
        const unsigned byte_address = first * 2;
        sum += count + (byte_address >> 8) + (byte_address & 0xFF);
        char field[16];
        snprintf(field, sizeof field, shape.lower_case ? ":%02x%04x00" : ":%02X%04X00", count,
                 byte_address);
        text += field + data;
        snprintf(field, sizeof field, shape.lower_case ? "%02x" : "%02X",
                 (0x100 - (sum & 0xFF)) & 0xFF);
        text += field + std::string(shape.line_end);
    }
    return text + ":00000001FF" + shape.line_end;
}

word_map all_program_words() {
    word_map words;
    for (uint32_t address = 0; address < 0x2000; address++)
        words[address] = static_cast<uint16_t>((address * 0x9E5u + 0x1234u) & 0x3FFF);
    return words;
}

class SoundHexFileTest : public testing::TestWithParam<file_shape> {};

TEST_P(SoundHexFileTest, LandsWordForWord) {
    const file_shape& shape = GetParam();
    const word_map words = shape.full_image
                               ? all_program_words()
                               : hex_file_words(HEXPUSH_SOURCE_DIR "/examples/blink.hex");
    target_process target({"--baud", "115200"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string hex = target.folder() + "/sound.hex";
    std::ofstream(hex, std::ios::binary) << hex_text(words, shape);
    run_result run = run_hexpush({"-S115200", "-P" + target.line(), hex});
    ASSERT_TRUE(target.finish()) << target.account();

    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(target.memory(), words);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SoundHexFileTest,
    testing::Values(file_shape{"SixteenByteRecords", 16, false, "\n", false},
                    file_shape{"TwoByteRecordsInLowerCaseWithCrLf", 2, true, "\r\n", false},
                    file_shape{"LongestEvenRecordsInLowerCase", 254, true, "\n", false},
                    file_shape{"AllProgramMemoryInLongestEvenRecordsWithCrLf", 254, false, "\r\n",
                               true}),
    case_name());

}  // namespace
