// The opt-in words of hexpush.exe under wine: --strict's errors before any port is opened and its
// notice of a configuration word that is not written, --check's report on the example files (the
// Linux build's, with CR LF), and --progress with --verify and with --read against
// hexpush-target. The refusal bytes' lines of advice under wine are rows of the fault matrix
// (fault_rows_test.cpp).
#include <gtest/gtest.h>
#include <stdio.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/masked_figures.h"
#include "tests/support/scoped_variable.h"
#include "tests/windows/under_wine.h"

namespace {

struct strict_case {
    const char* name;
    std::vector<std::string> words;
    const char* options;  // HEXPUSH_OPTIONS, or nullptr for none
    std::string err;
};

void PrintTo(const strict_case& c, std::ostream* os) {
    *os << c.name;
}

// No device stands behind the test's port: a run that went on to open it would say so.
class StrictErrorTest : public under_wine<testing::TestWithParam<strict_case>> {};

TEST_P(StrictErrorTest, EndsTheRunAfterTheBannerBeforeThePort) {
    const strict_case& c = GetParam();
    std::vector<std::string> args = c.words;
    args.push_back("-P" + wine_->port());
    run_result run;
    {
        std::unique_ptr<scoped_variable> options;
        if (c.options != nullptr)
            options = std::make_unique<scoped_variable>("HEXPUSH_OPTIONS", c.options);
        run = this->run("", args);
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, crlf_text(BANNER));
    EXPECT_EQ(run.err, crlf_text(c.err));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, StrictErrorTest,
    testing::Values(
        strict_case{"UnknownWordWithItsSuggestion",
                    {"--strict", "--verfy", "prog.hex"},
                    nullptr,
                    "Unknown argument \"--verfy\": did you mean --verify?\n"},
        strict_case{"UnknownWordInTheOptionsVariable",
                    {"--strict", "prog.hex"},
                    "--timout=5",
                    "Unknown argument \"--timout=5\" in HEXPUSH_OPTIONS: did you mean "
                    "--timeout=5?\n"},
        strict_case{"SpeedNotInTheTable",
                    {"-S11520", "--strict", "prog.hex"},
                    nullptr,
                    "Speed not in the table \"-S11520\": did you mean -S115200?\n"},
        strict_case{"SpeedFarFromEveryRow",
                    {"--strict", "-S1234567", "prog.hex"},
                    nullptr,
                    "Speed not in the table \"-S1234567\": the speeds are 115200, 57600, 38400, "
                    "28800, 19200, 14400, 9600, 7200, 4800, 3600, 2400, 1800, 1200\n"},
        strict_case{"SecondFile",
                    {"--strict", "prog.hex", "other.hex"},
                    nullptr,
                    "Extra argument \"other.hex\": hexpush takes one HEX file\n"}),
    case_name());

// With --strict a download of a file with a configuration word says so once on standard error,
// and goes as without the word.
class StrictNoticeTest : public under_wine<> {};

TEST_F(StrictNoticeTest, TheConfigurationWordIsNamedOnceAndTheProgramLands) {
    const std::string blink = std::string(EXAMPLES_DIR) + "/blink.hex";
    const word_map words = hex_file_words(blink);
    ASSERT_EQ(words.count(0x2007), 1u);
    target_process target;
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    run_result run = this->run(target.line(), {"--strict", "-P" + wine_->port(), blink});
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, crlf_text(BANNER + "Looking for bootloader - . - OK\n"
                                          "Writing: ..... - OK\n"
                                          "Activating program... - OK\n"));
    char notice[160];
    snprintf(notice, sizeof notice,
             "The configuration word 0x%04X in %s is not written: the chip keeps the one it was "
             "burned with\n",
             words.at(0x2007), blink.c_str());
    EXPECT_EQ(run.err, crlf_text(notice));
    EXPECT_EQ(target.memory(), words);
}

struct example_case {
    const char* name;
    const char* file;  // in examples/
};

void PrintTo(const example_case& c, std::ostream* os) {
    *os << c.name;
}

// --check's report is the Linux build's, line for line with CR LF; no port is named or opened.
class CheckExampleTest : public under_wine<testing::TestWithParam<example_case>> {};

TEST_P(CheckExampleTest, ReportsAsTheLinuxBuildDoes) {
    const std::string path = std::string(EXAMPLES_DIR) + "/" + GetParam().file;
    const run_result linux_run = run_hexpush({"--check", path});
    ASSERT_EQ(linux_run.status, 0) << linux_run.err;
    ASSERT_NE(linux_run.out.find("Configuration word: "), std::string::npos) << linux_run.out;
    run_result run = this->run("", {"--check", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, crlf_text(linux_run.out));
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Examples, CheckExampleTest,
                         testing::Values(example_case{"Blink", "blink.hex"},
                                         example_case{"BlinkInhx32", "blink-inhx32.hex"},
                                         example_case{"EepromCounter", "eeprom-counter.hex"}),
                         case_name());

// --progress with --verify and with --read into a pipe: plain lines at each further tenth of
// the phase, the rate and the time left where enough time was measured, then its closing line,
// whose time is written '#' here.
struct progress_case {
    const char* name;
    std::vector<std::string> words;  // the port and a file of the test's folder follow
    bool reads;                      // --read=FILE rather than a HEX file to download
    std::vector<std::string> lines;  // FILE stands for the file that --read names
};

void PrintTo(const progress_case& c, std::ostream* os) {
    *os << c.name;
}

class ProgressTest : public under_wine<testing::TestWithParam<progress_case>> {};

TEST_P(ProgressTest, ShowsEachPhasesLinesAndItsClosingLine) {
    const progress_case& c = GetParam();
    target_process target({"--ignore-syncs", "2"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    std::vector<std::string> args = c.words;
    args.push_back("-P" + wine_->port());
    const std::string saved = target.folder() + "/read.hex";
    args.push_back(c.reads ? "--read=" + saved : worked_example_file(target.folder()));
    run_result run = this->run(target.line(), args);
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string banner = crlf_text(BANNER);
    ASSERT_EQ(run.out.compare(0, banner.size(), banner), 0) << run.out;
    std::vector<std::string> lines;
    for (size_t at = banner.size(), end; (end = run.out.find("\r\n", at)) != std::string::npos;
         at = end + 2)
        lines.push_back(run.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), c.lines.size()) << run.out;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string fixed = c.lines[i];
        if (fixed.find("FILE") != std::string::npos)
            fixed.replace(fixed.find("FILE"), 4, saved);
        if (fixed.find('%') != std::string::npos) {
            ASSERT_EQ(lines[i].compare(0, fixed.size(), fixed), 0) << lines[i];
            const std::string rest = digits_masked(lines[i].substr(fixed.size()));
            EXPECT_TRUE(rest.empty() || rest == "  # words/s  #:# left") << lines[i];
        } else if (fixed.find('#') != std::string::npos) {
            EXPECT_EQ(digits_masked(lines[i]), digits_masked(fixed)) << lines[i];
            EXPECT_EQ(lines[i].compare(0, fixed.find('#'), fixed, 0, fixed.find('#')), 0)
                << lines[i];
        } else {
            EXPECT_EQ(lines[i], fixed);
        }
    }
}

// A read of a whole chip that holds nothing, in 32-word reads: 8448 words, 264 reads.
std::vector<std::string> read_lines(const std::string& saved_line) {
    std::vector<std::string> lines = {"Looking for bootloader - ... - OK"};
    for (const char* tenth : {" 10%  864", " 20%  1696", " 30%  2560", " 40%  3392", " 50%  4224",
                              " 60%  5088", " 70%  5920", " 80%  6784", " 90%  7616", "100%  8448"})
        lines.push_back(std::string("Reading: ") + tenth + "/8448 words");
    lines.push_back("Reading: 8448 words in 264 reads, #.# s - OK");
    lines.push_back(saved_line);
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Phases, ProgressTest,
    testing::Values(progress_case{"Verify",
                                  {"--progress", "--verify"},
                                  false,
                                  {"Looking for bootloader - ... - OK",
                                   "Writing:  88%  16/18 words", "Writing:  94%  17/18 words",
                                   "Writing: 100%  18/18 words",
                                   "Writing: 18 words in 3 blocks, #.# s - OK",
                                   "Verifying:  94%  17/18 words", "Verifying: 100%  18/18 words",
                                   "Verifying: 18 words in 2 reads, #.# s - OK, 18 words verified",
                                   "Activating program... - OK"}},
                    progress_case{"Read",
                                  {"--progress"},
                                  true,
                                  read_lines("Saved 0 program words and 0 EEPROM bytes to FILE")}),
    case_name());

}  // namespace
