// The HEX reader against srec_cat: for valid files (the worked example, the example, and files that
// srec_cat writes in the shapes PIC tools use), the words the reader stores are the words that
// srec_cat reads from the same file. srec_cat gives them as 16-bit words at word addresses
// (-byte-swap 2 for the low byte first, then -vmem 16). A file with a damaged record that srec_cat
// refuses (a wrong or missing checksum, a character that is not a hex digit) the reader refuses
// too, at the same line.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "image/hex_reader.h"
#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/damaged_files.h"
#include "tests/support/program_state.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/worked_example.h"

namespace {

namespace fs = std::filesystem;
using word_map = std::map<uint32_t, uint16_t>;

std::string find_srec_cat() {
    const char* path = getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string program = dir + "/srec_cat";
        if (access(program.c_str(), X_OK) == 0)
            return program;
    }
    return "";
}

// Runs command through the shell; its standard output, and false when it failed.
bool run(const std::string& command, std::string* out) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out->append(buffer, n);
    return pclose(pipe) == 0;
}

std::string replaced(std::string text, const std::string& word, const std::string& by) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
        text.replace(at, word.size(), by);
    return text;
}

struct differential_case {
    const char* name;
    // A file of the source tree, srec_cat's arguments that write the file OUT (SRC stands for
    // the source tree), or the text of the file.
    const char* file;
    const char* srec_cat_writes;
    std::string text = "";
};

void PrintTo(const differential_case& c, std::ostream* os) {
    *os << c.name;
}

// The line number that a refusal names: srec_cat's "srec_cat: FILE: N: ..." or the reader's
// "Bad HEX file: line N: ..."; -1 when there is none.
int named_line(const std::string& message, const std::string& before) {
    const size_t at = message.find(before);
    if (at == std::string::npos)
        return -1;
    const std::string rest = message.substr(at + before.size());
    if (rest.empty() || rest[0] < '0' || rest[0] > '9')
        return -1;
    return std::stoi(rest);
}

class SrecCatTest {
  protected:
    // False when srec_cat is not installed.
    bool found_srec_cat() {
        srec_cat_ = find_srec_cat();
        reset_program_state();
        return !srec_cat_.empty();
    }

    std::string srec_cat_;
    scratch_folder folder_{"differential"};
};

class ReaderDifferentialTest : public testing::TestWithParam<differential_case>,
                               protected SrecCatTest {
  protected:
    void SetUp() override {
        if (!found_srec_cat())
            GTEST_SKIP() << "srec_cat (Debian package srecord) is not installed";
    }

    word_map srec_cat_words(const std::string& file) {
        std::string out;
        EXPECT_TRUE(
            run("'" + srec_cat_ + "' '" + file + "' -intel -byte-swap 2 -o - -vmem 16", &out));
        word_map words;
        std::istringstream tokens(out);
        uint32_t address = 0;
        bool in_comment = false;
        for (std::string token; tokens >> token;) {
            if (token == "/*" || token == "*/") {
                in_comment = token == "/*";
            } else if (in_comment) {
                continue;
            } else if (token[0] == '@') {
                address = static_cast<uint32_t>(std::stoul(token.substr(1), nullptr, 16));
            } else {
                words[address++] = static_cast<uint16_t>(std::stoul(token, nullptr, 16));
            }
        }
        return words;
    }
};

TEST_P(ReaderDifferentialTest, TheReaderStoresTheWordsThatSrecCatReads) {
    const differential_case& c = GetParam();
    std::string file = std::string(HEXPUSH_SOURCE_DIR) + "/" + (c.file != nullptr ? c.file : "");
    if (!c.text.empty())
        file = folder_.write("given.hex", c.text);
    if (c.srec_cat_writes != nullptr) {
        file = folder_.file("written.hex");
        std::string args =
            replaced(replaced(c.srec_cat_writes, "OUT", file), "SRC", HEXPUSH_SOURCE_DIR);
        std::string out;
        ASSERT_TRUE(run("'" + srec_cat_ + "' " + args, &out)) << args;
    }

    int read = 0;
    captured_output messages = capture([&] { read = read_hex_file(file.c_str()); });
    ASSERT_EQ(read, 1) << messages.out << messages.err;
    word_map stored;
    for (unsigned i = 0; i < word_count; i++) {
        const word_record& w = word_image[i];
        EXPECT_TRUE(stored.emplace(w.word_address, w.high << 8 | w.low).second)
            << "word address " << w.word_address << " stored twice";
    }
    const word_map wanted = srec_cat_words(file);
    ASSERT_FALSE(wanted.empty());
    EXPECT_EQ(stored, wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReaderDifferentialTest,
    testing::Values(
        differential_case{"WorkedExample", nullptr, nullptr, worked_example::hex_text()},
        differential_case{"Example", "examples/blink.hex", nullptr},
        differential_case{"ExampleIn32ByteRecords", nullptr,
                          "SRC/examples/blink.hex -intel -o OUT -intel -output-block-size=32 "
                          "-address-length=2 -disable=exec_start_address"},
        // The README's way of stripping extended-address records from a file that has them.
        differential_case{"ExtendedAddressesStripped", nullptr,
                          "SRC/examples/blink-inhx32.hex -intel -o OUT -intel "
                          "-disable=exec_start_address -address-length=2 -output-block-size=16"},
        differential_case{"AllOfProgramMemory", nullptr,
                          "-generate 0 0x4000 -repeat-data 0x8A 0x01 0x83 0x12 0x00 0x30 0xFF "
                          "0x3F 0x86 0x00 -o OUT -intel -output-block-size=16 -address-length=2 "
                          "-disable=exec_start_address"},
        // Holes, the configuration word and data EEPROM, in 32-byte records ending in CR LF.
        differential_case{"HolesConfigurationAndEepromWithCrLf", nullptr,
                          "-generate 0 0x22 -repeat-data 0x8A 0x01 0x83 0x12 -generate 0x100 "
                          "0x13A -repeat-data 0x00 0x30 0x86 0x00 0x03 0x28 -generate 0x400E "
                          "0x4010 -constant-l-e 0x3F72 2 -generate 0x4200 0x4208 -repeat-data "
                          "0x11 0x00 0x22 0x00 -o OUT -intel -output-block-size=32 "
                          "-address-length=2 -disable=exec_start_address "
                          "-line-termination=crlf"}),
    case_name());

class RefusalDifferentialTest : public testing::TestWithParam<damaged::damaged_file>,
                                protected SrecCatTest {
  protected:
    void SetUp() override {
        if (!found_srec_cat())
            GTEST_SKIP() << "srec_cat (Debian package srecord) is not installed";
    }
};

TEST_P(RefusalDifferentialTest, TheReaderRefusesWhatSrecCatRefusesAtTheSameLine) {
    const std::string file = folder_.write("damaged.hex", GetParam().text);
    std::string srec_cat_out;
    const std::string command =
        "'" + srec_cat_ + "' '" + file + "' -intel -byte-swap 2 -o - -vmem 16 2>&1";
    ASSERT_FALSE(run(command, &srec_cat_out)) << "srec_cat took the file";

    int read = 1;
    captured_output messages = capture([&] { read = read_hex_file(file.c_str()); });
    EXPECT_EQ(read, 0);
    const int srec_cat_line = named_line(srec_cat_out, file + ": ");
    ASSERT_GT(srec_cat_line, 0) << srec_cat_out;
    EXPECT_EQ(named_line(messages.err, "Bad HEX file: line "), srec_cat_line)
        << messages.err << srec_cat_out;
}

std::vector<damaged::damaged_file> files_that_srec_cat_refuses() {
    std::vector<damaged::damaged_file> out;
    for (const damaged::damaged_file& f : damaged::damaged_files()) {
        if (f.srec_cat_refuses)
            out.push_back(f);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, RefusalDifferentialTest,
                         testing::ValuesIn(files_that_srec_cat_refuses()), case_name());

}  // namespace
