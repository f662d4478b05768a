// HEX files end to end: each damaged file of tests/support/damaged_files.h is refused once the
// bootloader has answered, with its line on standard error, status 1 and no frame at the target;
// sound files in the shapes that PIC tools and srec_cat write land word for word.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/case_names.h"
#include "tests/support/damaged_files.h"
#include "tests/support/session.h"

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

class SoundHexFileTest : public testing::TestWithParam<file_shape> {};

TEST_P(SoundHexFileTest, LandsWordForWord) {
    const file_shape& shape = GetParam();
    const word_map words = shape.full_image
                               ? all_program_words()
                               : hex_file_words(HEXPUSH_SOURCE_DIR "/examples/blink.hex");
    target_process target({"--baud", "115200"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string hex = target.folder() + "/sound.hex";
    std::ofstream(hex, std::ios::binary)
        << hex_text_of(words, shape.record_bytes, shape.lower_case, shape.line_end);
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
