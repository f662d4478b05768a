// --verify and --read=FILE against hexpush-target: the identity asked first, the checksums and
// reads that a verify makes and its verdict, a chip read into a file that downloads back without
// a write (as far as the identity says, or as far as the bootloader reads without it), a blank
// chip read as a file of no data, damaged read replies asked again and never taken, a file that
// does not fit refused before any frame, and a bootloader without the read command told apart,
// with the program not started and an existing file left alone.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "simulators/common/event_log.h"
#include "simulators/common/parts.h"
#include "tests/support/case_names.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/session.h"

namespace {

const std::string BLINK = std::string(HEXPUSH_SOURCE_DIR) + "/examples/blink.hex";
const std::string FOUND = "Looking for bootloader - . - OK\n";
const std::string WRITTEN = FOUND + "Writing: ..... - OK\n";
const std::string STARTED = "Activating program... - OK\n";
// blink.hex's 36 words, of which the configuration word is not read back.
const std::string VERIFIED = "Verifying: ... - OK, 35 words verified\n";
// The reads of blink's verify without the identity: the first request of every such run, then
// each run of consecutive words, the configuration word left out.
const std::vector<std::string> BLINK_READS = {"0000 01", "0000 02", "0004 15", "2100 0C"};
// The checksums of blink's verify with the identity: the same runs, and not a read.
const std::vector<std::string> BLINK_CHECKSUMS = {"0000 02", "0004 15", "2100 0C"};

std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// blink's words as a read gives them back: all but the configuration word.
word_map blink_as_read() {
    word_map words = hex_file_words(BLINK);
    words.erase(CONFIG_ADDRESS);
    return words;
}

struct map_case {
    const char* name;
    std::vector<std::string> options;
    uint32_t program_end;  // where a read of program memory ends
    uint32_t eeprom_bytes;
};

void PrintTo(const map_case& c, std::ostream* os) {
    *os << c.name;
}

const map_case WHOLE_CHIP{"WholeChip", {"--whole-chip"}, 0x2000, 0x100};
// A part of the parts table under the firmware's map: its program memory ends at the region.
map_case firmware_case(const char* name, const char* option, const pic_part& part) {
    return {name, {option}, part.boot_start(), part.eeprom_bytes};
}

const map_case MAP_16F877 = firmware_case("Firmware16f877", "--firmware-map", DEFAULT_PART);
const map_case MAP_16F877A =
    firmware_case("Firmware16f877a", "--firmware-map=16f877a", *pic_part_named("16f877a"));
const map_case MAP_16F874 =
    firmware_case("Firmware16f874", "--firmware-map=16f874", *pic_part_named("16f874"));

// The firmware's map answers the identity; the whole-chip model does not.
// The whole-chip model has no identity; the firmware's map has it.
bool has_identity(const map_case& c) {
    return c.options != std::vector<std::string>{"--whole-chip"};
}

// The dots of a whole-chip read: one for each request of 32 words. Without the identity, one
// more where the bootloader refuses a request because a memory ends before its range does (the
// first request of the run has no dot); with it, the identity says where each memory ends.
std::string read_dots(const map_case& c) {
    if (has_identity(c))
        return std::string(c.program_end / 32 + c.eeprom_bytes / 32, '.');
    size_t requests = 1 + c.program_end / 32 + (c.program_end < 0x2000 ? 1 : 0) +
                      c.eeprom_bytes / 32 + (c.eeprom_bytes < 0x100 ? 1 : 0);
    return std::string(requests - 1, '.');
}

std::vector<std::string> with_options(std::vector<std::string> options,
                                      const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

class VerifyTest : public testing::TestWithParam<map_case> {};

// Every block is compared with the chip before the start: by the checksums of its runs where the
// bootloader has the identity, by reads where it has not, which it does not say.
TEST_P(VerifyTest, ReadsEveryBlockBackBeforeTheStart) {
    const map_case& c = GetParam();
    target_process target(with_options({"--baud", "115200"}, c.options));
    ASSERT_FALSE(target.line().empty()) << target.account();
    const run_result run = run_hexpush({"-S115200", "-P" + target.line(), "--verify", BLINK});
    ASSERT_TRUE(target.finish()) << target.account();
    EXPECT_EQ(after_banner(run.out), WRITTEN + VERIFIED + STARTED) << target.account();
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(target.events("read"), has_identity(c) ? std::vector<std::string>{} : BLINK_READS);
    EXPECT_EQ(target.events("checksum"),
              has_identity(c) ? BLINK_CHECKSUMS : std::vector<std::string>{});
    EXPECT_EQ(target.events("start").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Maps, VerifyTest,
                         testing::Values(WHOLE_CHIP, MAP_16F877, MAP_16F877A, MAP_16F874),
                         case_name());

// A target that serves one session after another, for runs that build on each other.
class target_sessions {
  public:
    explicit target_sessions(const std::vector<std::string>& options)
        : process_(HEXPUSH_TARGET_BINARY,
                   with_options({"--keep-going", "--baud", "115200", "--log", files_.file("log")},
                                options)) {
        if (process_.wait_for_output("\n", 10.0))
            line_ = process_.out().substr(0, process_.out().find('\n'));
    }

    const std::string& line() const { return line_; }
    std::string file(const std::string& name) const { return files_.file(name); }

    // Runs hexpush once the target waits for its next session.
    run_result run(std::vector<std::string> args) {
        std::string waiting;
        for (int i = 0; i <= runs_; i++)
            waiting += line_ + "\n";
        EXPECT_TRUE(process_.wait_for_output(waiting, 10.0)) << process_.out();
        runs_++;
        args.insert(args.begin(), {"-S115200", "-P" + line_});
        return run_hexpush(args);
    }

    // Ends the target; the events of kind in session n (from 1), each without its kind.
    std::vector<std::string> events(size_t n, const std::string& kind) {
        if (!ended_) {
            std::string waiting;
            for (int i = 0; i <= runs_; i++)
                waiting += line_ + "\n";
            EXPECT_TRUE(process_.wait_for_output(waiting, 10.0));
            process_.signal(SIGTERM);
            EXPECT_TRUE(process_.wait(10.0));
            ended_ = true;
        }
        std::vector<std::string> lines;
        size_t session = 0;
        for (const std::string& line : event_log_lines(files_.file("log"))) {
            if (line.compare(0, 8, "session ") == 0)
                session++;
            else if (session == n)
                lines.push_back(line);
        }
        return events_of_kind(lines, kind);
    }

  private:
    scratch_folder files_{"read-back"};
    child_process process_;
    std::string line_;
    int runs_ = 0;
    bool ended_ = false;
};

class ReadTest : public testing::TestWithParam<map_case> {};

// A blank chip reads as no data; after a download, the read file holds what was downloaded,
// replaces the file there, and downloads back without a single write.
TEST_P(ReadTest, ReadsTheChipIntoAFileThatDownloadsBackUnchanged) {
    const map_case& c = GetParam();
    target_sessions target(c.options);
    ASSERT_FALSE(target.line().empty());
    const std::string blank = target.file("blank.hex"), saved = target.file("saved.hex");
    std::ofstream(saved) << "an older file\n";

    run_result run = target.run({"--read=" + blank});
    EXPECT_EQ(after_banner(run.out), FOUND + "Reading: " + read_dots(c) + " - OK\nSaved 0 " +
                                         "program words and 0 EEPROM bytes to " + blank + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(text_of(blank), ":00000001FF\n");

    run = target.run({BLINK});
    EXPECT_EQ(run.status, 0) << run.err;
    run = target.run({"--read=" + saved});
    EXPECT_EQ(after_banner(run.out), FOUND + "Reading: " + read_dots(c) + " - OK\nSaved 23 " +
                                         "program words and 12 EEPROM bytes to " + saved + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(hex_file_words(saved), blink_as_read());
    EXPECT_FALSE(std::filesystem::exists(target.file("saved.$$$")));

    run = target.run({saved});
    EXPECT_EQ(run.status, 0) << run.err;

    for (size_t read_session : {1, 3}) {
        EXPECT_EQ(target.events(read_session, "frame"), std::vector<std::string>{});
        EXPECT_EQ(target.events(read_session, "start"), std::vector<std::string>{});
        EXPECT_NE(target.events(read_session, "read"), std::vector<std::string>{});
        if (has_identity(c)) {
            // A request for each 32 words that a download can write, and none that is refused:
            // a 4K part's identity reads its own 4K.
            EXPECT_EQ(target.events(read_session, "identify").size(), 1u);
            EXPECT_EQ(target.events(read_session, "read").size(),
                      c.program_end / 32 + c.eeprom_bytes / 32);
            EXPECT_EQ(target.events(read_session, "refuse"), std::vector<std::string>{});
        }
    }
    if (c.options != WHOLE_CHIP.options) {
        // The firmware's map writes only the words that change; the first frame clears the
        // marker, ED completes it.
        EXPECT_NE(target.events(2, "write"), std::vector<std::string>{});
        EXPECT_EQ(target.events(4, "write"), std::vector<std::string>{});
        EXPECT_EQ(target.events(4, "marker"), (std::vector<std::string>{"cleared", "done"}));
    }
    EXPECT_EQ(target.events(4, "start").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Maps, ReadTest,
                         testing::Values(WHOLE_CHIP, MAP_16F877, MAP_16F877A, MAP_16F874),
                         case_name());

struct verify_misfit_case {
    const char* name;
    const char* part_option;
    uint32_t first, count;  // words that the file adds to blink
    std::string message;
};

void PrintTo(const verify_misfit_case& c, std::ostream* os) {
    *os << c.name;
}

class VerifyMisfitTest : public testing::TestWithParam<verify_misfit_case> {};

// With the identity known, --verify refuses a file that does not fit the part after the identity
// alone, as --skip-unchanged does: no frame, no start, status 1, the first word and the limit
// named.
TEST_P(VerifyMisfitTest, IsRefusedBeforeAnyFrame) {
    const verify_misfit_case& c = GetParam();
    target_process target({"--baud", "115200", c.part_option});
    ASSERT_FALSE(target.line().empty()) << target.account();
    word_map words = hex_file_words(BLINK);
    for (uint32_t a = c.first; a < c.first + c.count; a++)
        words[a] = 0x2800;
    const std::string file = target.folder() + "/big.hex";
    std::ofstream(file, std::ios::binary) << hex_text_of(words, 16);
    const run_result run = run_hexpush({"-S115200", "-P" + target.line(), "--verify", file});
    ASSERT_TRUE(target.finish()) << target.account();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(after_banner(run.out), FOUND);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(target.events("identify").size(), 1u);
    EXPECT_EQ(target.events("frame"), std::vector<std::string>{});
    EXPECT_EQ(target.events("read"), std::vector<std::string>{});
    EXPECT_EQ(target.events("checksum"), std::vector<std::string>{});
    EXPECT_EQ(target.events("start"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, VerifyMisfitTest,
    testing::Values(
        verify_misfit_case{"IntoTheRegion", "--firmware-map", 0x1E40, 0x10,
                           "0x1E40 is in the bootloader's region, which starts at 0x1E00\n"},
        verify_misfit_case{"PastTheMemoryOf4k", "--firmware-map=16f874", 0x1000, 0x10,
                           "0x1000 is past the part's program memory, which ends at 0x0FFF\n"}),
    case_name());

struct damage_case {
    const char* name;
    std::vector<std::string> faults;
    std::string verify_line;
    int status;
    std::vector<std::string> reads;
};

void PrintTo(const damage_case& c, std::ostream* os) {
    *os << c.name;
}

class DamagedReadTest : public testing::TestWithParam<damage_case> {};

// A damaged reply is asked again; one that stays damaged ends the run before the start
// command, never as a difference and never as success.
TEST_P(DamagedReadTest, IsAskedAgainAndNeverTaken) {
    const damage_case& c = GetParam();
    // The whole-chip model has no identity, so the verify reads every word back.
    target_process target(with_options({"--baud", "115200"}, c.faults));
    ASSERT_FALSE(target.line().empty()) << target.account();
    const run_result run = run_hexpush({"-S115200", "-P" + target.line(), "--verify", BLINK});
    ASSERT_TRUE(target.finish()) << target.account();
    EXPECT_EQ(after_banner(run.out), WRITTEN + c.verify_line + (c.status == 0 ? STARTED : ""))
        << target.account();
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(target.events("read"), c.reads);
    EXPECT_EQ(target.events("start").size(), c.status == 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedReadTest,
    testing::Values(damage_case{"OneCorruptReply",
                                {"--corrupt-read=3"},
                                VERIFIED,
                                0,
                                {"0000 01", "0000 02", "0004 15", "0004 15", "2100 0C"}},
                    damage_case{"OneCutReply",
                                {"--cut-read=4"},
                                VERIFIED,
                                0,
                                {"0000 01", "0000 02", "0004 15", "2100 0C", "2100 0C"}},
                    damage_case{
                        "EveryReplyCorrupt",
                        {"--corrupt-reads-from=3"},
                        "Verifying: .. - no intact reply to the read of 0x0004 in 4 tries\n",
                        1,
                        {"0000 01", "0000 02", "0004 15", "0004 15", "0004 15", "0004 15"}}),
    case_name());

// A bootloader that does not know the read command: the verify ends before the start
// command, the read leaves the file that was there, and each says so within its four tries.
TEST(NoReadCommandTest, VerifyEndsBeforeTheStartCommand) {
    target_process target({"--baud", "115200", "--no-read-command"});
    ASSERT_FALSE(target.line().empty()) << target.account();
    const run_result run = run_hexpush({"-S115200", "-P" + target.line(), "--verify", BLINK});
    ASSERT_TRUE(target.finish()) << target.account();
    EXPECT_EQ(after_banner(run.out), WRITTEN + "Verifying:  - this bootloader cannot read back\n");
    EXPECT_EQ(run.err,
              "It does not answer the read command: --verify and --read need HEXPUSH's own "
              "bootloader, built with the command\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(target.events("start"), std::vector<std::string>{});
    EXPECT_EQ(target.events("read"), std::vector<std::string>{});
    // The first request, four times, was the last the bootloader heard.
    const std::vector<uint8_t> probe = {0xE9, 0x00, 0x00, 0x01};
    std::vector<uint8_t> tail;
    for (int i = 0; i < 4; i++)
        tail.insert(tail.end(), probe.begin(), probe.end());
    const std::vector<uint8_t> received = target.received();
    ASSERT_GE(received.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(received.end() - tail.size(), received.end()), tail);
}

TEST(NoReadCommandTest, ReadLeavesTheFileThatWasThere) {
    target_process target({"--baud", "115200", "--no-read-command"});
    ASSERT_FALSE(target.line().empty()) << target.account();
    const std::string file = target.folder() + "/backup.hex";
    std::ofstream(file) << ":00000001FF\n";
    const run_result run = run_hexpush({"-S115200", "-P" + target.line(), "--read=" + file});
    ASSERT_TRUE(target.finish()) << target.account();
    EXPECT_EQ(after_banner(run.out), FOUND + "Reading:  - this bootloader cannot read back\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(text_of(file), ":00000001FF\n");
    EXPECT_FALSE(std::filesystem::exists(target.folder() + "/backup.$$$"));
}

TEST(ReadWordsTest, ReadTakesNoHexFile) {
    scratch_folder folder("read-words");
    const run_result run =
        run_hexpush({"-P" + folder.file("no-such-port"), "--read=" + folder.file("x.hex"), BLINK});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "--read takes no HEX file: \"" + BLINK + "\"\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("x.hex")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("x.$$$")));
}

TEST(ReadWordsTest, AFolderThatTakesNoFileEndsTheRunAtOnce) {
    scratch_folder folder("read-words");
    const std::string file = folder.file("missing/x.hex");
    const run_result run = run_hexpush({"-P" + folder.file("no-such-port"), "--read=" + file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "Can't write " + folder.file("missing/x.$$$") + ": No such file or directory\n");
}

}  // namespace
