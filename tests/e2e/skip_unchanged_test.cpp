// hexpush --skip-unchanged against hexpush-target: with --firmware-map, a chip that holds an
// older image gets only the runs that changed (a one-word change as the first word, the last
// word, a middle word of the image, and an EEPROM byte), ends with the start command, and holds
// the new image; a file that does not fit the part is refused before any frame; a plain target,
// which has no identity command, gets the whole image after one line on standard error.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "simulators/common/event_log.h"
#include "tests/support/case_names.h"
#include "tests/support/session.h"

namespace {

const std::string FOUND = "Looking for bootloader - . - OK\n";
const std::string STARTED = "Activating program... - OK\n";

// 0x0000-0x02FF (three runs of 256 words) and 16 EEPROM bytes.
word_map base_image() {
    word_map words;
    for (uint32_t a = 0; a < 0x300; a++)
        words[a] = static_cast<uint16_t>((a * 37 + 0x0105) & 0x3FFF);
    for (uint32_t a = 0x2100; a < 0x2110; a++)
        words[a] = static_cast<uint16_t>(a & 0xFF);
    return words;
}

std::string write_file(const std::string& path, const word_map& words) {
    std::ofstream(path, std::ios::binary) << hex_text_of(words, 16);
    return path;
}

// hexpush-target serving sessions one after another, so that a second run finds what the first
// left on the chip.
class sessions {
  public:
    explicit sessions(std::vector<std::string> options) {
        options.insert(options.begin(), {"--keep-going", "--baud", "115200"});
        target_ = std::make_unique<target_process>(options);
    }
    target_process& target() { return *target_; }

    run_result run(std::vector<std::string> args) {
        std::string waiting;
        for (int i = 0; i <= runs_; i++)
            waiting += target_->line() + "\n";
        EXPECT_TRUE(target_->process().wait_for_output(waiting, 10.0)) << target_->account();
        runs_++;
        args.insert(args.begin(), {"-S115200", "-P" + target_->line()});
        return run_hexpush(args);
    }

    // Ends the target; its log and dump are final after.
    void end() {
        std::string waiting;
        for (int i = 0; i <= runs_; i++)
            waiting += target_->line() + "\n";
        EXPECT_TRUE(target_->process().wait_for_output(waiting, 10.0));
        target_->process().signal(SIGTERM);
        EXPECT_TRUE(target_->finish());
    }

    // The events of kind in session n (from 1), each without its kind.
    std::vector<std::string> events(size_t n, const std::string& kind) const {
        std::vector<std::string> lines;
        size_t session = 0;
        for (const std::string& line : target_->log()) {
            if (line.compare(0, 8, "session ") == 0)
                session++;
            else if (session == n)
                lines.push_back(line);
        }
        return events_of_kind(lines, kind);
    }

    // The frames of session n: each one's first address and its words.
    std::vector<std::pair<uint32_t, uint32_t>> frames(size_t n) const {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const std::string& e : events(n, "frame")) {
            std::istringstream s(e);
            std::string address, count;
            s >> address >> count;
            out.push_back({std::stoul(address, nullptr, 16), std::stoul(count, nullptr, 16) / 2});
        }
        return out;
    }

  private:
    std::unique_ptr<target_process> target_;
    int runs_ = 0;
};

struct change_case {
    const char* name;
    uint32_t address;    // the one word that the new file changes; 0 for none
    uint32_t run_first;  // the run that holds it
    uint32_t run_words;
};

void PrintTo(const change_case& c, std::ostream* os) {
    *os << c.name;
}

class OneWordChangeTest : public testing::TestWithParam<change_case> {};

// The chip holds the base image; the new file changes one word. Only that word's run goes, in
// its blocks, and the program is started; the chip then holds the new file.
TEST_P(OneWordChangeTest, SendsOnlyItsRunAndStarts) {
    const change_case& c = GetParam();
    sessions s({"--firmware-map"});
    ASSERT_FALSE(s.target().line().empty()) << s.target().account();
    const word_map old_words = base_image();
    word_map new_words = old_words;
    new_words[c.address] = static_cast<uint16_t>(new_words[c.address] ^ 0x0001);
    const std::string old_file = write_file(s.target().folder() + "/old.hex", old_words);
    const std::string new_file = write_file(s.target().folder() + "/new.hex", new_words);

    run_result run = s.run({old_file});
    EXPECT_EQ(run.status, 0) << run.err;
    run = s.run({"--skip-unchanged", new_file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(after_banner(run.out).substr(0, FOUND.size() + 28),
              FOUND + "Comparing: .... - 1 of 4 run");
    s.end();

    std::vector<std::pair<uint32_t, uint32_t>> want;
    for (uint32_t a = c.run_first; a < c.run_first + c.run_words; a += 16)
        want.push_back({a, std::min<uint32_t>(16, c.run_first + c.run_words - a)});
    EXPECT_EQ(s.frames(2), want) << s.target().account();
    EXPECT_EQ(s.events(2, "checksum").size(), 4u);
    EXPECT_EQ(s.events(2, "start").size(), 1u);
    word_map held = s.target().memory();
    for (const auto& [address, word] : new_words) {
        const uint32_t at = address < 4 ? 0x1E04 + address : address;
        EXPECT_EQ(held[at], word) << std::hex << address;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, OneWordChangeTest,
                         testing::Values(change_case{"FirstWord", 0x0000, 0x0000, 256},
                                         change_case{"MiddleWord", 0x0180, 0x0100, 256},
                                         change_case{"LastWord", 0x02FF, 0x0200, 256},
                                         change_case{"LastWordOfFirstRun", 0x00FF, 0x0000, 256},
                                         change_case{"EepromByte", 0x2107, 0x2100, 16}),
                         case_name());

// The same file again: one block goes, for the start command, and nothing is written.
TEST(SkipUnchangedTest, AnUnchangedFileSendsOneBlockAndStarts) {
    sessions s({"--firmware-map"});
    ASSERT_FALSE(s.target().line().empty()) << s.target().account();
    const std::string file = write_file(s.target().folder() + "/same.hex", base_image());
    run_result run = s.run({file});
    EXPECT_EQ(run.status, 0) << run.err;
    run = s.run({"--skip-unchanged", "--verify", file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(after_banner(run.out), FOUND + "Comparing: .... - 0 of 4 runs to send\n" +
                                         "Writing: . - OK\n" +
                                         "Verifying: .... - OK, 784 words verified\n" + STARTED);
    s.end();
    EXPECT_EQ(s.frames(2), (std::vector<std::pair<uint32_t, uint32_t>>{{0x0000, 16}}));
    EXPECT_EQ(s.events(2, "write"), std::vector<std::string>{});
    EXPECT_EQ(s.events(2, "read"), std::vector<std::string>{});
    EXPECT_EQ(s.events(2, "start").size(), 1u);
}

struct misfit_case {
    const char* name;
    const char* part_option;
    uint32_t first, count;  // words that the file adds to a small program
    std::string message;
};

void PrintTo(const misfit_case& c, std::ostream* os) {
    *os << c.name;
}

class MisfitTest : public testing::TestWithParam<misfit_case> {};

// A file that reaches past what the part takes is refused after the identity: no frame, no
// start, status 1, the first word and the limit named.
TEST_P(MisfitTest, IsRefusedBeforeAnyFrame) {
    const misfit_case& c = GetParam();
    target_process target({"--baud", "115200", c.part_option});
    ASSERT_FALSE(target.line().empty()) << target.account();
    word_map words;
    for (uint32_t a = 0; a < 0x40; a++)
        words[a] = 0x0000;
    for (uint32_t a = c.first; a < c.first + c.count; a++)
        words[a] = static_cast<uint16_t>(a >= 0x2100 ? 0x0055 : 0x2800);
    const std::string file = write_file(target.folder() + "/big.hex", words);
    const run_result run =
        run_hexpush({"-S115200", "-P" + target.line(), "--skip-unchanged", file});
    ASSERT_TRUE(target.finish()) << target.account();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(after_banner(run.out), FOUND);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(target.events("frame"), std::vector<std::string>{});
    EXPECT_EQ(target.events("checksum"), std::vector<std::string>{});
    EXPECT_EQ(target.events("start"), std::vector<std::string>{});
    EXPECT_EQ(target.events("identify").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MisfitTest,
    testing::Values(misfit_case{"IntoTheRegion", "--firmware-map", 0x1DF0, 0x60,
                                "0x1E00 is in the bootloader's region, which starts at 0x1E00\n"},
                    misfit_case{"PastTheMemory", "--firmware-map=16f874", 0x1040, 0x10,
                                "0x1040 is past the part's program memory, which ends at 0x0FFF\n"},
                    misfit_case{
                        "PastTheEeprom", "--firmware-map=16f874", 0x2170, 0x20,
                        "0x217E is in the download marker's EEPROM bytes, which start at 0x217E\n"},
                    misfit_case{"PastTheEepromOf8k", "--firmware-map", 0x2200, 0x2,
                                "0x2200 is past the part's EEPROM, which ends at 0x21FF\n"}),
    case_name());

// A plain target has no identity command, and answers only the first call of a session: one
// line says so, and the whole image goes as without the word.
TEST(SkipUnchangedTest, WithoutAnIdentityTheWholeImageGoes) {
    target_process target({"--baud", "115200"});
    ASSERT_FALSE(target.line().empty()) << target.account();
    const word_map words = base_image();
    const std::string file = write_file(target.folder() + "/image.hex", words);
    const run_result run =
        run_hexpush({"-S115200", "-P" + target.line(), "--skip-unchanged", file});
    ASSERT_TRUE(target.finish()) << target.account();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "The bootloader does not answer the identity command: --skip-unchanged sends the "
              "whole image\n");
    EXPECT_EQ(after_banner(run.out),
              FOUND + "Writing: " + std::string(49, '.') + " - OK\n" + STARTED);
    EXPECT_EQ(target.events("frame").size(), 49u);
    EXPECT_EQ(target.memory(), words);
}

}  // namespace
