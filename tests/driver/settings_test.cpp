// Command-line words into the settings, and the speed text into its 16-bit value.
#include "driver/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/read_file.h"
#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/download_run.h"
#include "tests/support/program_state.h"
#include "tests/support/scratch_folder.h"

namespace {

// The words parsed one after the other from the start-up settings, and what the parsing printed.
captured_output parsed(const std::vector<std::string>& words) {
    reset_program_state();
    return capture([&words] {
        for (const std::string& w : words)
            parse_argument(w.c_str());
    });
}

struct settings_case {
    const char* name;
    std::vector<std::string> words;
    std::string port;
    std::string speed;
    int debug;
    const char* file;  // null: no file word taken
    std::string out;
};

TEST(ParseArgument, WordsSetTheSettingsInOrder) {
    const settings_case cases[] = {
        {"defaults", {}, "com1", "9600", 0, nullptr, ""},
        {"-P", {"-Pcom2"}, "com2", "9600", 0, nullptr, ""},
        {"-p", {"-pCOM2"}, "COM2", "9600", 0, nullptr, ""},
        {"-P alone", {"-P"}, "", "9600", 0, nullptr, ""},
        {"-S", {"-S19200"}, "com1", "19200", 0, nullptr, ""},
        {"-s", {"-s115200"}, "com1", "115200", 0, nullptr, ""},
        {"-S alone", {"-S"}, "com1", "", 0, nullptr, ""},
        {"-S with a blank is two words", {"-S", "9600"}, "com1", "", 0, "9600.HEX", ""},
        {"level 1", {"-DEBUG_MODE=1"}, "com1", "9600", 1, nullptr, ""},
        {"level 2", {"-DEBUG_MODE=2"}, "com1", "9600", 2, nullptr, ""},
        {"later level wins", {"-DEBUG_MODE=2", "-DEBUG_MODE=1"}, "com1", "9600", 1, nullptr, ""},
        {"later port and speed win",
         {"-Pcom2", "-S1200", "-Pcom1", "-S2400"},
         "com1",
         "2400",
         0,
         nullptr,
         ""},
        {"options after the file word",
         {"prog", "-PCOM2", "-DEBUG_MODE=1"},
         "COM2",
         "9600",
         1,
         "prog.HEX",
         ""},
        {"dot added when there is none", {"prog"}, "com1", "9600", 0, "prog.HEX", ""},
        {"case kept", {"Dir/Prog"}, "com1", "9600", 0, "Dir/Prog.HEX", ""},
        {"slash begins a file word", {"/abs/prog"}, "com1", "9600", 0, "/abs/prog.HEX", ""},
        {"name with an extension", {"prog.hex"}, "com1", "9600", 0, "prog.hex", ""},
        {"trailing dot", {"prog."}, "com1", "9600", 0, "prog.", ""},
        {"dot only in a directory part", {"v1.2/prog"}, "com1", "9600", 0, "v1.2/prog", ""},
        {"first file word wins",
         {"first", "second"},
         "com1",
         "9600",
         0,
         "first.HEX",
         "Extra argument ignored: \"second\"\n"},
        {"quoted name with a blank",
         {"\"my", "file\""},
         "com1",
         "9600",
         0,
         "\"my.HEX",
         "Extra argument ignored: \"file\"\"\n"},
    };
    for (const settings_case& c : cases) {
        SCOPED_TRACE(c.name);
        captured_output o = parsed(c.words);
        EXPECT_EQ(port_name, c.port);
        EXPECT_EQ(speed_text, c.speed);
        EXPECT_EQ(debug_mode, c.debug);
        if (c.file == nullptr)
            EXPECT_EQ(hex_file_name, nullptr);
        else
            EXPECT_STREQ(hex_file_name, c.file);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, "");
    }
}

TEST(ParseArgument, OtherOptionWordsChangeNothing) {
    const struct {
        const char* word;
        std::string out;
    } cases[] = {
        // Words that begin with -D pass without a message.
        {"-DEBUG_MODE=3", ""},
        {"-DEBUG_MODE=", ""},
        {"-DEBUG_MODE=1x", ""},
        {"-DEBUG_MODE", ""},
        {"-D", ""},
        {"-debug_mode=1", "Unknown argument :\"-debug_mode=1\"\n"},
        {"-d", "Unknown argument :\"-d\"\n"},
        {"-", "Unknown argument :\"-\"\n"},
        {"--Pcom2", "Unknown argument :\"--Pcom2\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        reset_program_state();
        parse_argument("-DEBUG_MODE=2");
        captured_output o = capture([&] { parse_argument(c.word); });
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(debug_mode, 2);
        EXPECT_STREQ(port_name, "com1");
        EXPECT_STREQ(speed_text, "9600");
        EXPECT_EQ(hex_file_name, nullptr);
    }
}

struct long_word_case {
    const char* name;
    std::vector<std::string> words;
    unsigned timeout;
    int progress;
    reset_line_choice reset;
    std::string out;
    int inhx32 = 0;
    int verify = 0;
    const char* read_file = nullptr;
    int lines_off = 0;
};

void PrintTo(const long_word_case& c, std::ostream* os) {
    *os << c.name;
}

class LongWordTest : public testing::TestWithParam<long_word_case> {};

// The "--" words set their own settings and nothing else; a later one overrides an earlier one,
// and a value that is not taken is an unknown option that changes nothing.
TEST_P(LongWordTest, SetsItsOwnSettingOnly) {
    const long_word_case& c = GetParam();
    captured_output o = parsed(c.words);
    EXPECT_EQ(timeout_seconds, c.timeout);
    EXPECT_EQ(progress_wanted, c.progress);
    EXPECT_EQ(reset_line_wanted, c.reset);
    EXPECT_EQ(inhx32_wanted, c.inhx32);
    EXPECT_EQ(verify_wanted, c.verify);
    EXPECT_EQ(lines_held_off, c.lines_off);
    if (c.read_file == nullptr) {
        EXPECT_EQ(read_file_name, nullptr);
    } else {
        EXPECT_STREQ(read_file_name, c.read_file);
    }
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, "");
    EXPECT_STREQ(port_name, "com1");
    EXPECT_STREQ(speed_text, "9600");
    EXPECT_EQ(debug_mode, 0);
    EXPECT_EQ(hex_file_name, nullptr);
}

std::string unknown(const std::string& word) {
    return "Unknown argument :\"" + word + "\"\n";
}

INSTANTIATE_TEST_SUITE_P(
    Words, LongWordTest,
    testing::Values(
        long_word_case{"Timeout", {"--timeout=30"}, 30, 0, RESET_LINE_NONE, ""},
        long_word_case{
            "TimeoutLimits", {"--timeout=1", "--timeout=65535"}, 65535, 0, RESET_LINE_NONE, ""},
        long_word_case{"TimeoutLeadingZeros", {"--timeout=007"}, 7, 0, RESET_LINE_NONE, ""},
        long_word_case{
            "TimeoutsNotTaken",
            {"--timeout=5", "--timeout=0", "--timeout=", "--timeout=65536", "--timeout=-5",
             "--timeout=+5", "--timeout=5s", "--timeout=9999999999", "--timeout", "--timeout 5"},
            5,
            0,
            RESET_LINE_NONE,
            unknown("--timeout=0") + unknown("--timeout=") + unknown("--timeout=65536") +
                unknown("--timeout=-5") + unknown("--timeout=+5") + unknown("--timeout=5s") +
                unknown("--timeout=9999999999") + unknown("--timeout") + unknown("--timeout 5")},
        long_word_case{"Progress", {"--progress", "--progress"}, 0, 1, RESET_LINE_NONE, ""},
        long_word_case{"ProgressSpelledOtherwise",
                       {"--progress=1", "--Progress", "--progres"},
                       0,
                       0,
                       RESET_LINE_NONE,
                       unknown("--progress=1") + unknown("--Progress") + unknown("--progres")},
        long_word_case{"ResetDtr", {"--reset=dtr"}, 0, 0, RESET_LINE_DTR, ""},
        long_word_case{"LaterResetWins", {"--reset=dtr", "--reset=rts"}, 0, 0, RESET_LINE_RTS, ""},
        long_word_case{
            "ResetLinesNotTaken",
            {"--reset=rts", "--reset=DTR", "--reset=", "--reset", "--reset=dsr", "--reset=dtr,rts"},
            0,
            0,
            RESET_LINE_RTS,
            unknown("--reset=DTR") + unknown("--reset=") + unknown("--reset") +
                unknown("--reset=dsr") + unknown("--reset=dtr,rts")},
        long_word_case{"DtrRtsOff",
                       {"--dtr-rts-off", "--reset=dtr"},
                       0,
                       0,
                       RESET_LINE_DTR,
                       "",
                       0,
                       0,
                       nullptr,
                       1},
        long_word_case{"DtrRtsOffSpelledOtherwise",
                       {"--dtr-rts-off=1", "--DTR-RTS-OFF", "--dtr-off", "--rts-off"},
                       0,
                       0,
                       RESET_LINE_NONE,
                       unknown("--dtr-rts-off=1") + unknown("--DTR-RTS-OFF") +
                           unknown("--dtr-off") + unknown("--rts-off")},
        long_word_case{"Inhx32", {"--inhx32", "--inhx32"}, 0, 0, RESET_LINE_NONE, "", 1},
        long_word_case{
            "Inhx32SpelledOtherwise",
            {"--inhx32=1", "--INHX32", "--inhx8m", "-inhx32"},
            0,
            0,
            RESET_LINE_NONE,
            unknown("--inhx32=1") + unknown("--INHX32") + unknown("--inhx8m") + unknown("-inhx32"),
            0},
        long_word_case{"Verify", {"--verify", "--verify"}, 0, 0, RESET_LINE_NONE, "", 0, 1},
        long_word_case{"VerifySpelledOtherwise",
                       {"--verify=1", "--Verify", "-verify"},
                       0,
                       0,
                       RESET_LINE_NONE,
                       unknown("--verify=1") + unknown("--Verify") + unknown("-verify")},
        long_word_case{"LaterReadFileWins",
                       {"--read=old.hex", "--read=dir/new file.hex"},
                       0,
                       0,
                       RESET_LINE_NONE,
                       "",
                       0,
                       0,
                       "dir/new file.hex"},
        long_word_case{"ReadWithoutAFile",
                       {"--read=", "--read"},
                       0,
                       0,
                       RESET_LINE_NONE,
                       unknown("--read=") + unknown("--read")},
        // Acted on before the words are handled, so handling them prints nothing.
        long_word_case{
            "HelpAndVersionSetNothing", {"--help", "--version"}, 0, 0, RESET_LINE_NONE, ""},
        long_word_case{"OtherLongWords",
                       {"--", "--helpme", "--version=2", "--verbose", "--port=com2"},
                       0,
                       0,
                       RESET_LINE_NONE,
                       unknown("--") + unknown("--helpme") + unknown("--version=2") +
                           unknown("--verbose") + unknown("--port=com2")}),
    case_name());

// The file that is read for a file word: NAME.HEX as the word gives it, or NAME.hex when only
// that one is there. The files stand in a scratch folder; the names are the folder's path plus
// these.
TEST(HexFileToRead, LowerCaseExtensionWhereOnlyItIsThere) {
    const struct {
        const char* name;
        std::vector<std::string> files;  // made in the folder; a name ending in "/" a directory
        std::string word;
        std::string read;
    } cases[] = {
        {"upper case there", {"prog.HEX"}, "prog", "prog.HEX"},
        {"only lower case there", {"prog.hex"}, "prog", "prog.hex"},
        {"both there", {"prog.HEX", "prog.hex"}, "prog", "prog.HEX"},
        {"neither there", {}, "prog", "prog.HEX"},
        {"only mixed case there", {"prog.Hex"}, "prog", "prog.HEX"},
        {"a directory in lower case", {"prog.hex/"}, "prog", "prog.hex"},
        {"extension typed", {"prog.hex"}, "prog.HEX", "prog.HEX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scratch_folder folder("settings");
        if (folder.path().find('.') != std::string::npos)
            GTEST_SKIP() << "the scratch folder's path has a dot: " << folder.path();
        folder.write("Case", "");
        if (std::filesystem::exists(folder.file("CASE")))
            GTEST_SKIP() << "the file system ignores case";
        for (const std::string& f : c.files) {
            if (f.back() == '/')
                std::filesystem::create_directory(folder.file(f));
            else
                folder.write(f, ":00000001FF\n");
        }
        // Kept while hex_file_name may point into it.
        const std::vector<std::string> words = {folder.file(c.word)};
        parsed(words);
        EXPECT_EQ(hex_file_to_read(), folder.file(c.read));
        EXPECT_STREQ(hex_file_name, folder.file(c.read).c_str());
    }
}

TEST(FindInformationWord, TheFirstOfHelpAndVersionWins) {
    const struct {
        const char* name;
        std::vector<std::string> words;
        information_word found;
    } cases[] = {
        {"none", {"-Pcom2", "prog"}, INFORMATION_NONE},
        {"help among others", {"-x", "prog", "--help", "-S1200"}, INFORMATION_HELP},
        {"version", {"--version"}, INFORMATION_VERSION},
        {"version first", {"--version", "--help"}, INFORMATION_VERSION},
        {"help first", {"--help", "--version"}, INFORMATION_HELP},
        {"exact words only",
         {"--helpme", "-help", "--version=1", "-V", "--HELP"},
         INFORMATION_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        word_list list(c.words);
        EXPECT_EQ(find_information_word(list.data()), c.found);
    }
}

TEST(SpeedValue, DecimalModulo65536WithOptionalSign) {
    const struct {
        const char* text;
        uint16_t value;
    } cases[] = {
        {"9600", 9600}, {"57600", 57600}, {"1200", 1200},    {"115200", 49664}, {"65535", 65535},
        {"65536", 0},   {"70000", 4464},  {"", 0},           {"fast", 0},       {"9600abc", 9600},
        {"96 00", 96},  {"+9600", 9600},  {"-5", 65531},     {"-0", 0},         {"+-5", 0},
        {"- 5", 0},     {"  9600", 9600}, {"\t 9600", 9600}, {"\n9600", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(speed_value(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace

// The file that --read writes first, beside the one it replaces: the same folder, the extension
// changed to one that MS-DOS takes too, and never the file itself.
TEST(NameBeside, ChangesTheExtensionOfTheLastName) {
    const struct {
        const char* path;
        const char* beside;
    } cases[] = {
        {"backup.hex", "backup.$$$"},
        {"BACKUP", "BACKUP.$$$"},
        {"dir.d/backup", "dir.d/backup.$$$"},
        {"C:\\OUT.D\\CHIP.HEX", "C:\\OUT.D\\CHIP.$$$"},
        {"A:CHIP", "A:CHIP.$$$"},
        {"odd.$$$", "odd.$$~"},
        {".hidden", ".$$$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char buffer[64];
        ASSERT_EQ(name_beside(c.path, buffer, sizeof buffer), 1);
        EXPECT_STREQ(buffer, c.beside);
    }
    char small[10];
    EXPECT_EQ(name_beside("backup.hex", small, sizeof small), 0);
}
