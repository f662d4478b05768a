// hexpush --check as a user runs it, on the example files and on damaged ones: no port is named
// or opened, status 0 with the report on standard output, or 1 with the reader's message; and
// --strict's errors end a run before the port is opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/damaged_files.h"
#include "tests/support/hex_file.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/session.h"

namespace {

struct example_case {
    const char* name;
    const char* file;
    bool inhx32;
};

void PrintTo(const example_case& c, std::ostream* os) {
    *os << c.name;
}

class CheckExampleTest : public testing::TestWithParam<example_case> {};

// The report names the file, says whether it needs --inhx32, and gives the configuration word
// that the file holds, as the tests' own reader finds it; a port that does not exist is never
// opened.
TEST_P(CheckExampleTest, DescribesTheFileWithoutAPort) {
    const example_case& c = GetParam();
    const std::string path = std::string(HEXPUSH_SOURCE_DIR) + "/examples/" + c.file;
    run_result run = run_hexpush({"--check", "-P/dev/ttyHEXPUSHNONE", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("File: " + path + "\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(c.inhx32 ? "needs --inhx32" : "needs no --inhx32"), std::string::npos)
        << run.out;
    word_map words = hex_file_words(path);
    ASSERT_EQ(words.count(0x2007), 1u);
    char line[64];
    snprintf(line, sizeof line, "\nConfiguration word: 0x%04X, ", words.at(0x2007));
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CheckExampleTest,
    testing::Values(example_case{"Blink", "blink.hex", false},
                    example_case{"BlinkInhx32", "blink-inhx32.hex", true},
                    example_case{"EepromCounter", "eeprom-counter.hex", false}),
    [](const testing::TestParamInfo<example_case>& info) { return std::string(info.param.name); });

class CheckDamagedTest : public testing::TestWithParam<damaged::damaged_file> {};

TEST_P(CheckDamagedTest, EndsWithTheReadersMessage) {
    const damaged::damaged_file& f = GetParam();
    scratch_folder folder("check");
    const std::string path = folder.write("damaged.hex", f.text);
    run_result run = run_hexpush({"--check", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, f.message);
}

INSTANTIATE_TEST_SUITE_P(Files, CheckDamagedTest, testing::ValuesIn(damaged::damaged_files()),
                         [](const testing::TestParamInfo<damaged::damaged_file>& info) {
                             return std::string(info.param.name);
                         });

// Each error of --strict ends the run with status 1 before the port is opened: a port that does
// not exist is never tried, so its message never comes.
TEST(StrictWords, EndTheRunBeforeThePort) {
    const std::string example = std::string(HEXPUSH_SOURCE_DIR) + "/examples/blink.hex";
    const struct {
        const char* name;
        std::vector<std::string> words;
        const char* named;  // the word that the error names
    } cases[] = {
        {"unknown word", {"--verfy", "--strict"}, "\"--verfy\""},
        {"extra file name", {"--strict", "second.hex"}, "\"second.hex\""},
        {"speed not in the table", {"-S11520", "--strict"}, "\"-S11520\""},
        {"blank after -S", {"--strict", "-S"}, "\"-S\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = {"-P/dev/ttyHEXPUSHNONE", example};
        words.insert(words.end(), c.words.begin(), c.words.end());
        run_result run = run_hexpush(words);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("ttyHEXPUSHNONE"), std::string::npos) << run.err;
    }
}

}  // namespace
