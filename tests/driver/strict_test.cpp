// --strict on the machine double: each quiet fallback of the command line is an error naming its
// word, from wherever --strict stands, and the run ends with status 1 before any port access;
// the nearest known spelling of a word; the notice of a file's unwritten words, once a run.
#include "driver/strict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "driver/banner.h"
#include "driver/nearest_word.h"
#include "driver/option_words.h"
#include "tests/support/banner.h"
#include "tests/support/download_run.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_peer.h"

namespace {

using machine_double::machine;

TEST(WordDistance, CountsPutsLeavesChangesAndSwaps) {
    const struct {
        const char* word;
        const char* spelling;
        int steps;
    } cases[] = {
        {"--verify", "--verify", 0},
        {"--verfy", "--verify", 1},
        {"--verifyy", "--verify", 1},
        {"--verofy", "--verify", 1},
        {"--vreify", "--verify", 1},
        {"--Verify", "--verify", 0},
        {"", "--help", 6},
        {"--inhx23", "--inhx32", 1},
        {"11520", "115200", 1},
        {"--bogus", "--help", 5},
        {"ab", "ba", 1},
        {"abc", "", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " / " + c.spelling);
        EXPECT_EQ(word_distance(c.word, c.spelling), c.steps);
    }
    EXPECT_EQ(word_distance(std::string(NEAREST_WORD_LENGTH + 1, 'a').c_str(), "a"), FAR_APART);
}

TEST(NearestSpelling, SuggestsOnlyWhatIsNear) {
    const char* const spellings[] = {"--help", "--verify", "--version", "115200", "--check"};
    const struct {
        const char* word;
        int nearest;  // -1: none is near enough
    } cases[] = {
        {"--verfy", 1}, {"--hlep", 0},   {"--versoin", 2}, {"11520", 3},
        {"--chekc", 4}, {"--bogus", -1}, {"--hxlp", 0},    {"-x", -1},
        {"", -1},       {"--VERIFY", 1}, {"--vers", -1},   {"--verify=1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(nearest_spelling(c.word, spellings, 5), c.nearest);
    }
}

// A run with variable as the text of HEXPUSH_OPTIONS (none: not set) and words on the command line.
run_result run_with(const std::optional<std::string>& variable,
                    const std::vector<std::string>& words) {
    set_option_text(variable ? variable->c_str() : nullptr);
    return ::run_with(words);
}

class StrictTest : public testing::Test {
  protected:
    void SetUp() override {
        reset_program_state();
        peer_.attach();
    }
    void TearDown() override { set_option_text(nullptr); }

    scratch_folder dir_{"strict"};
    scripted_peer peer_;
};

TEST_F(StrictTest, EachQuietFallbackIsAnErrorBeforeThePort) {
    const struct {
        const char* name;
        std::optional<std::string> variable;
        std::vector<std::string> words;
        std::string err;
    } cases[] = {
        {"unknown word with its nearest",
         std::nullopt,
         {"--strict", "--verfy", "prog.hex"},
         "Unknown argument \"--verfy\": did you mean --verify?\n"},
        {"strict after the words",
         std::nullopt,
         {"-x", "prog.hex", "--strict"},
         "Unknown argument \"-x\"\n"},
        {"value not taken",
         std::nullopt,
         {"--timeout=0", "--strict", "prog.hex"},
         "Unknown argument \"--timeout=0\": not a value of --timeout=SECONDS\n"},
        {"near word keeps its value",
         std::nullopt,
         {"--timout=5", "--strict", "prog.hex"},
         "Unknown argument \"--timout=5\": did you mean --timeout=5?\n"},
        {"level word that sets nothing",
         std::nullopt,
         {"--strict", "-DEBUG_MODE=3", "prog.hex"},
         "Unknown argument \"-DEBUG_MODE=3\": not a value of -DEBUG_MODE=1 or -DEBUG_MODE=2\n"},
        {"extra file name",
         std::nullopt,
         {"--strict", "prog.hex", "second.hex"},
         "Extra argument \"second.hex\": hexpush takes one HEX file\n"},
        {"speed not in the table",
         std::nullopt,
         {"--strict", "-S11520", "prog.hex"},
         "Speed not in the table \"-S11520\": did you mean -S115200?\n"},
        {"speed far from every row",
         std::nullopt,
         {"--strict", "-sfast", "prog.hex"},
         "Speed not in the table \"-sfast\": the speeds are 115200, 57600, 38400, 28800, 19200, "
         "14400, 9600, 7200, 4800, 3600, 2400, 1800, 1200\n"},
        {"low bits of 115200 are no speed",
         std::nullopt,
         {"--strict", "-S49664", "prog.hex"},
         "Speed not in the table \"-S49664\": the speeds are 115200, 57600, 38400, 28800, 19200, "
         "14400, 9600, 7200, 4800, 3600, 2400, 1800, 1200\n"},
        {"blank after -S",
         std::nullopt,
         {"--strict", "-S", "115200", "prog.hex"},
         "Nothing after \"-S\": the speed follows it with no blank between, as in -S115200\n"
         "Extra argument \"prog.hex\": hexpush takes one HEX file\n"},
        {"blank after -P",
         std::nullopt,
         {"--strict", "-P", "prog.hex"},
         "Nothing after \"-P\": the port follows it with no blank between, as in "
         "-P/dev/ttyUSB0\n"},
        {"strict from the variable",
         "--strict -S11520",
         {"--verfy", "prog.hex"},
         "Speed not in the table \"-S11520\" in HEXPUSH_OPTIONS: did you mean -S115200?\n"
         "Unknown argument \"--verfy\": did you mean --verify?\n"},
        {"words the variable cannot give",
         "--strict other.hex --help",
         {"prog.hex"},
         "Unknown argument \"other.hex\" in HEXPUSH_OPTIONS\n"
         "Unknown argument \"--help\" in HEXPUSH_OPTIONS: taken on the command line only\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        run_result r = run_with(c.variable, c.words);
        EXPECT_EQ(r.status, 1);
        // The banner, and nothing more on standard output: the errors stand on standard error.
        EXPECT_EQ(after_banner(r.output.out), "");
        EXPECT_EQ(r.output.err, c.err);
        EXPECT_TRUE(machine().log.empty()) << machine().log.size() << " port accesses";
        EXPECT_EQ(machine().attached_text, "");
    }
}

// Words that --strict finds nothing wrong with run as they would without it.
TEST_F(StrictTest, SoundWordsRunAsWithout) {
    const std::string path = dir_.file("absent.hex");
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--strict", "-S115200", "-Pcom2", "-DEBUG_MODE=1", path},
          std::vector<std::string>{"-S115200", "-Pcom2", "-DEBUG_MODE=1", path}}) {
        SCOPED_TRACE(words[0]);
        reset_program_state();
        scripted_peer peer;
        peer.attach();
        run_result r = run_with(std::nullopt, words);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(after_banner(r.output.out),
                  "COMn = com2, SPEED = 115200\nLooking for bootloader - . - OK\n");
        EXPECT_EQ(r.output.err, "Can't open hex file: " + path + "\n");
        EXPECT_EQ(machine().attached_text, "com2");
    }
}

// The notice stands once on standard error, before the port is opened when the file is there
// already, and only with --strict; standard output is the same as without it.
TEST_F(StrictTest, UnwrittenWordsAreToldOnceAndStandardOutputStaysAsItIs) {
    const std::string config_only = ":02400E00393F38\n:00000001FF\n";
    const std::string ids_only = ":0440000001000200B9\n:00000001FF\n";
    const std::string both = ":0440000001000200B9\n:02400E00393F38\n:00000001FF\n";
    const std::string neither = ":04000000831205283A\n:00000001FF\n";
    const struct {
        const char* name;
        std::string file;
        std::string notice;  // with the file's path for FILE
    } cases[] = {
        {"configuration word", config_only,
         "The configuration word 0x3F39 in FILE is not written: the chip keeps the one it was "
         "burned with\n"},
        {"ID words", ids_only,
         "The ID words in FILE are not written: the chip keeps the ones it was burned with\n"},
        {"both", both,
         "The configuration word 0x3F39 and the ID words in FILE are not written: the chip "
         "keeps those it was burned with\n"},
        {"neither", neither, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.write("prog.hex", c.file);
        std::string notice = c.notice;
        if (size_t at = notice.find("FILE"); at != std::string::npos)
            notice.replace(at, 4, path);

        reset_program_state();
        scripted_peer plain_peer;
        plain_peer.attach();
        run_result plain = run_with(std::nullopt, {path});
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(plain.output.err, "");
        const std::vector<uint8_t> plain_bytes = machine().sent;

        reset_program_state();
        scripted_peer peer;
        peer.attach();
        run_result strict = run_with(std::nullopt, {"--strict", path});
        EXPECT_EQ(strict.status, 0);
        EXPECT_EQ(strict.output.out, plain.output.out);
        EXPECT_EQ(strict.output.err, notice);
        EXPECT_EQ(machine().sent, plain_bytes);

        // A line that cannot be attached ends the run at the port: the notice came before it.
        reset_program_state();
        machine().attach_result = 0;
        scripted_peer refused_peer;
        refused_peer.attach();
        run_result refused = run_with(std::nullopt, {"--strict", path});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.output.err, notice);
    }
}

// Every long word that --help lists is one that --strict knows: a word added to the command line
// and its usage but not to the suggestions would draw no suggestion for its slip, or a wrong one.
TEST(StrictKnownWords, EveryWordOfTheHelpIsSuggestedForItsSlip) {
    testing::internal::CaptureStdout();
    show_help();
    fflush(stdout);
    const std::string usage = testing::internal::GetCapturedStdout();
    std::vector<std::string> names;
    for (size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < usage.size() &&
               (isalnum(static_cast<unsigned char>(usage[end])) != 0 || usage[end] == '-'))
            end++;
        const std::string name = usage.substr(at, end - at);
        if (name.size() > 3 && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    ASSERT_GE(names.size(), 10u) << usage;
    reset_strict_state();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The slip: the word's last letter doubled.
        const std::string slip = name + name.substr(name.size() - 1);
        testing::internal::CaptureStderr();
        strict_unknown(slip.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("did you mean " + name), std::string::npos) << err;
    }
}

}  // namespace
