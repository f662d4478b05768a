// hexpush.exe's read-back under wine against hexpush-target on a COM port of the test's own:
// --read after a download saves the words downloaded as a HEX file with the CR LF line ends of
// Windows' text files, in the place of the file there, and --verify, after an identity request
// that the plain target leaves unanswered, reads the worked example back between the last block
// and the run command; --skip-unchanged sends the same file again by checksums into the
// firmware's map. The console is the Linux build's with CR LF.
#include "tests/support/read_back.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "tests/windows/under_wine.h"

namespace {

class ReadBackTest : public under_wine<> {};

TEST_F(ReadBackTest, ReadAfterADownloadReplacesTheFileWithTheWordsDownloaded) {
    const std::string blink = std::string(EXAMPLES_DIR) + "/blink.hex";
    const word_map expected = readable_words(hex_file_words(blink));
    ASSERT_TRUE(expected.begin()->first < 0x2000 && expected.rbegin()->first >= 0x2100);

    // Its memory lasts from one session to the next; it says its line again when the session
    // before has ended.
    target_process target({"--keep-going"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string line = target.line() + "\n";
    const std::string saved = target.folder() + "/read.hex";
    { std::ofstream(saved, std::ios::binary) << "not a HEX file\n"; }
    const run_result load = this->run(target.line(), {"-P" + wine_->port(), blink});
    EXPECT_EQ(load.status, 0) << load.out << load.err;
    ASSERT_TRUE(target.process().wait_for_output(repeated(line, 2), 10.0)) << target.account();
    const run_result read = this->run(target.line(), {"-P" + wine_->port(), "--read=" + saved});
    ASSERT_TRUE(target.process().wait_for_output(repeated(line, 3), 10.0)) << target.account();
    target.process().signal(SIGTERM);
    ASSERT_TRUE(target.finish());

    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, crlf_text(BANNER + read_console(expected, saved)));
    EXPECT_EQ(read.err, "");
    const std::string text = file_text(saved);
    expect_crlf_lines(text);
    EXPECT_EQ(hex_words(text), expected);
    EXPECT_EQ(readable_words(target.memory()), expected);
    EXPECT_FALSE(std::ifstream(target.folder() + "/read.$$$").good());
}

TEST_F(ReadBackTest, VerifyReadsTheDownloadBackBeforeTheRunCommand) {
    target_process target({"--ignore-syncs", "2"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const run_result run = this->run(
        target.line(), {"--verify", "-P" + wine_->port(), worked_example_file(target.folder())});
    ASSERT_TRUE(target.finish());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, crlf_text(BANNER + "Looking for bootloader - ... - OK\n"
                                          "Writing: ... - OK\n"
                                          "Verifying: .. - OK, 18 words verified\n"
                                          "Activating program... - OK\n"));
    EXPECT_EQ(run.err, "");
    const std::vector<bytes> frames = worked_example::frames();
    EXPECT_EQ(target.received(), joined({{0xEA, 0xEA, 0xEA},
                                         unanswered_identity(),
                                         frames[0],
                                         frames[1],
                                         frames[2],
                                         first_read_request(),
                                         read_request(0x0000, 17),
                                         read_request(0x0107, 1),
                                         {0xED}}));
    EXPECT_EQ(target.memory(), worked_example::memory());
}

// --skip-unchanged under wine, into the firmware's map: the same file again is compared run by
// run by checksums, and only the configuration word's run goes, which no checksum can prove.
TEST_F(ReadBackTest, SkipUnchangedSendsOnlyWhatNoChecksumProves) {
    const std::string blink = std::string(EXAMPLES_DIR) + "/blink.hex";
    target_process target({"--firmware-map", "--keep-going"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string line = target.line() + "\n";
    const run_result load = this->run(target.line(), {"-P" + wine_->port(), blink});
    EXPECT_EQ(load.status, 0) << load.out << load.err;
    ASSERT_TRUE(target.process().wait_for_output(repeated(line, 2), 10.0)) << target.account();
    const run_result again =
        this->run(target.line(), {"-P" + wine_->port(), "--skip-unchanged", blink});
    ASSERT_TRUE(target.process().wait_for_output(repeated(line, 3), 10.0)) << target.account();
    target.process().signal(SIGTERM);
    ASSERT_TRUE(target.finish());

    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, crlf_text(BANNER + "Looking for bootloader - . - OK\n"
                                            "Comparing: ... - 1 of 4 runs to send\n"
                                            "Writing: . - OK\n"
                                            "Activating program... - OK\n"));
    EXPECT_EQ(again.err, "");
}

}  // namespace
