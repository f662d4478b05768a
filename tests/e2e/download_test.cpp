// Whole downloads: hexpush against hexpush-target on a pseudo-terminal, checked by the console
// text, the exit status, the bytes the target took off the line and what it now holds.
#include <gtest/gtest.h>
#include <stdio.h>

#include "simulators/bootloader/firmware_map.h"
#include "tests/support/session.h"

namespace {

struct level_case {
    const char* level_word;  // empty for level 0
    int level;
};

void PrintTo(const level_case& c, std::ostream* os) {
    *os << "Level" << c.level;
}

class WorkedExampleTest : public testing::TestWithParam<level_case> {};

TEST_P(WorkedExampleTest, ConsoleFramesAndMemoryAreExact) {
    target_process target({"--ignore-syncs", "2"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    std::vector<std::string> args = {"-P" + target.line(), worked_example_file(target.folder())};
    if (*GetParam().level_word)
        args.insert(args.begin(), GetParam().level_word);
    run_result run = run_hexpush(args);
    ASSERT_TRUE(target.finish());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(after_banner(run.out), worked_example::console(GetParam().level, target.line()));
    EXPECT_EQ(run.err, "");
    expect_worked_example_landed(target);
}

INSTANTIATE_TEST_SUITE_P(Levels, WorkedExampleTest,
                         testing::Values(level_case{"", 0}, level_case{"-DEBUG_MODE=1", 1},
                                         level_case{"-DEBUG_MODE=2", 2}),
                         [](const testing::TestParamInfo<level_case>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

TEST(ExampleProgramTest, TargetHoldsExactlyTheWordsOfTheHexFile) {
    const std::string hex = std::string(HEXPUSH_SOURCE_DIR) + "/examples/blink.hex";
    target_process target({"--baud", "115200"});
    run_result run = run_hexpush({"-S115200", "-P" + target.line(), hex});
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    word_map want = hex_file_words(hex);
    ASSERT_FALSE(want.empty());
    EXPECT_NE(want.count(0x2007), 0u) << "the example carries its configuration word";
    EXPECT_EQ(target.memory(), want);
}

// Under the bootloader firmware's map the program's reset words are kept in the slot of the
// bootloader's region; the configuration word is accepted and not written; the download marker
// is set: on a fresh chip, whose marker bytes are erased, D is written FF ^ MARKER_KEY.
TEST(ExampleProgramTest, WithTheFirmwareMapTheResetWordsLandInTheSlot) {
    const std::string hex = std::string(HEXPUSH_SOURCE_DIR) + "/examples/blink.hex";
    target_process target({"--baud", "115200", "--firmware-map"});
    run_result run = run_hexpush({"-S115200", "-P" + target.line(), hex});
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(after_banner(run.out),
              "Looking for bootloader - . - OK\nWriting: ..... - OK\n"
              "Activating program... - OK\n");
    word_map want;
    for (const auto& [address, word] : hex_file_words(hex)) {
        if (address < 4)
            want[target::RESET_SLOT_START + address] = word;
        else if (address != 0x2007)
            want[address] = word;
    }
    want[target::memory_map{&DEFAULT_PART}.marker_d()] = 0xFF ^ MARKER_KEY;
    ASSERT_NE(want.count(target::RESET_SLOT_START), 0u) << "the example brings its reset words";
    ASSERT_NE(want.count(0x2100), 0u) << "and EEPROM bytes";
    EXPECT_EQ(target.memory(), want);
}

TEST(HexFileTest, AMissingFileIsReportedOnlyAfterTheBootloaderAnswered) {
    target_process target;
    run_result run = run_hexpush({"-P" + target.line(), "/nonexistent/program.hex"});
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(after_banner(run.out), "Looking for bootloader - . - OK\n");
    EXPECT_EQ(run.err, "Can't open hex file: /nonexistent/program.hex\n");
    EXPECT_TRUE(target.events("frame").empty());
}

TEST(HexFileTest, TheFileIsOpenedOnlyOnceTheBootloaderHasAnswered) {
    // The file does not exist while the search runs; it is made during the search, before the
    // target answers, and the download must find it.
    target_process target({"--ignore-syncs", "12"});
    const std::string hex = target.folder() + "/late.hex";
    child_process hexpush(HEXPUSH_BINARY, {"-P" + target.line(), hex});
    ASSERT_TRUE(hexpush.wait_for_output("Looking for bootloader - .", 10.0));
    worked_example_file(target.folder());
    ASSERT_EQ(rename((target.folder() + "/worked_example.hex").c_str(), hex.c_str()), 0);
    ASSERT_TRUE(hexpush.wait(30.0));
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(hexpush.exit_status(), 0) << hexpush.out() << hexpush.err();
    EXPECT_EQ(target.memory(), worked_example::memory());
}

}  // namespace
