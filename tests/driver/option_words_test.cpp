// HEXPUSH_OPTIONS on the machine double: its words come before the command line's, so that the
// command line overrides the same setting; only settings are taken from it, anything else is
// reported as unknown there, and a text too long is refused whole with one message.
#include "driver/option_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/sequence.h"
#include "driver/settings.h"
#include "driver/version.h"
#include "tests/support/banner.h"
#include "tests/support/capture.h"
#include "tests/support/download_run.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_peer.h"

namespace {

using machine_double::machine;

// A run with variable as the text of HEXPUSH_OPTIONS (none: not set) and words on the command
// line.
run_result run_with(const std::optional<std::string>& variable,
                    const std::vector<std::string>& words) {
    set_option_text(variable ? variable->c_str() : nullptr);
    return ::run_with(words);
}

// count words that set nothing and say nothing, then -PCOM2.
std::string silent_words_then_com2(int count) {
    std::string text;
    for (int i = 0; i < count; i++)
        text += "-D ";
    return text + "-PCOM2";
}

class OptionWordsTest : public testing::Test {
  protected:
    void SetUp() override {
        reset_program_state();
        peer_.attach();
    }
    void TearDown() override { set_option_text(nullptr); }

    scratch_folder dir_{"driver"};
    scripted_peer peer_;
};

struct expected_settings {
    std::string port = "com1", speed = "9600";
    int level = 0;
    uint16_t timeout = 0;
    uint8_t progress = 0;
    reset_line_choice reset = RESET_LINE_NONE;
};

// Runs without a file word end before the port, with every setting as the words left it.
TEST_F(OptionWordsTest, TheCommandLineOverridesTheSameSettingFromTheVariable) {
    const std::string all_settings =
        "-PCOM2 -S115200 --timeout=10 --progress --reset=dtr -DEBUG_MODE=2";
    const std::string refused = "HEXPUSH_OPTIONS ignored: longer than 255 characters or 28 words\n";
    const struct {
        const char* name;
        std::optional<std::string> variable;
        std::vector<std::string> words;
        std::string before_usage;  // standard output between the banner and the usage text
        expected_settings settings;
    } cases[] = {
        {"not set", std::nullopt, {}, "", {}},
        {"empty", "", {}, "", {}},
        {"blanks only", " \t\r\n", {}, "", {}},
        {"the variable alone", all_settings, {}, "", {"COM2", "115200", 2, 10, 1, RESET_LINE_DTR}},
        {"split at every blank",
         "\t-PCOM2\n\n-S19200\r\n",
         {"-DEBUG_MODE=1"},
         "COMn = COM2, SPEED = 19200\n",
         {"COM2", "19200", 1}},
        {"each command-line word wins",
         all_settings,
         {"-Pcom1", "-s4800", "--timeout=3", "--reset=rts", "-DEBUG_MODE=1"},
         "COMn = com1, SPEED = 4800\n",
         {"com1", "4800", 1, 3, 1, RESET_LINE_RTS}},
        {"empty values win too",
         "-PCOM2 -S115200 -DEBUG_MODE=1",
         {"-P", "-S"},
         "COMn = , SPEED = \n",
         {"", "", 1}},
        {"the variable's own later word wins",
         "-PCOM2 -Pcom1 -S1200 -S2400",
         {},
         "",
         {"com1", "2400"}},
        {"words the variable cannot give",
         "prog.hex --help --version /dev/ttyUSB0 -DEBUG_MODE=1",
         {},
         "Unknown argument in HEXPUSH_OPTIONS:\"prog.hex\"\n"
         "Unknown argument in HEXPUSH_OPTIONS:\"--help\"\n"
         "Unknown argument in HEXPUSH_OPTIONS:\"--version\"\n"
         "Unknown argument in HEXPUSH_OPTIONS:\"/dev/ttyUSB0\"\n"
         "COMn = com1, SPEED = 9600\n",
         {"com1", "9600", 1}},
        {"unknown words say where they stand",
         "--bogus -x --timeout=0",
         {"--bogus", "-q"},
         "Unknown argument in HEXPUSH_OPTIONS:\"--bogus\"\n"
         "Unknown argument in HEXPUSH_OPTIONS:\"-x\"\n"
         "Unknown argument in HEXPUSH_OPTIONS:\"--timeout=0\"\n"
         "Unknown argument :\"--bogus\"\n"
         "Unknown argument :\"-q\"\n",
         {}},
        {"ignored words stay silent", "-DEBUG_MODE=3 -D -DEBUG_MODE=", {}, "", {}},
        {"255 characters", std::string(249, ' ') + "-PCOM2", {}, "", {"COM2"}},
        {"256 characters are refused",
         std::string(250, ' ') + "-PCOM2",
         {"-DEBUG_MODE=1"},
         refused + "COMn = com1, SPEED = 9600\n",
         {"com1", "9600", 1}},
        {"28 words", silent_words_then_com2(27), {}, "", {"COM2"}},
        {"29 words are refused", silent_words_then_com2(28), {}, refused, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        run_result r = run_with(c.variable, c.words);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(after_banner(r.output.out), c.before_usage + USAGE);
        EXPECT_EQ(r.output.err, "No hex file specified\n");
        EXPECT_TRUE(machine().log.empty()) << machine().log.size() << " port accesses";
        EXPECT_EQ(port_name, c.settings.port);
        EXPECT_EQ(speed_text, c.settings.speed);
        EXPECT_EQ(debug_mode, c.settings.level);
        EXPECT_EQ(timeout_seconds, c.settings.timeout);
        EXPECT_EQ(progress_wanted, c.settings.progress);
        EXPECT_EQ(reset_line_wanted, c.settings.reset);
        EXPECT_EQ(hex_file_name, nullptr);
    }
}

// The variable's file name is not the file, and the command line's is not an extra argument.
TEST_F(OptionWordsTest, TheFileComesFromTheCommandLineOnly) {
    const std::string path = dir_.file("absent.hex");
    const std::string variable = "-PCOM2 other.hex";
    run_result r = run_with(variable, {path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(after_banner(r.output.out),
              "Unknown argument in HEXPUSH_OPTIONS:\"other.hex\"\n"
              "Looking for bootloader - . - OK\n");
    EXPECT_EQ(r.output.err, "Can't open hex file: " + path + "\n");
    EXPECT_EQ(machine().attached_text, "COM2");
}

// --help and --version answer from the command line alone, whatever the variable holds.
TEST_F(OptionWordsTest, HelpAndVersionLookAtTheCommandLineOnly) {
    const std::string variable = "--bogus -PCOM2 --version";
    run_result help = run_with(variable, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.out.compare(0, USAGE.size(), USAGE), 0) << help.output.out;
    EXPECT_EQ(help.output.out.find("Unknown"), std::string::npos) << help.output.out;
    EXPECT_NE(help.output.out.find("\n  HEXPUSH_OPTIONS="), std::string::npos) << help.output.out;

    reset_program_state();
    run_result version = run_with(variable, {"-x", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.out, "hexpush " HEXPUSH_VERSION "\n");
    EXPECT_TRUE(machine().log.empty());
}

}  // namespace
