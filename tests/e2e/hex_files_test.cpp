// HEX files as PIC tools, srec_cat and python-intelhex write them, end to end: without --inhx32
// each file with address records is refused at its first such record with the record-type
// message and the line that names the word; with it, every file lands word for word. Files that
// are no HEX program at all (empty, without an end record, a directory) and a file rewritten
// while hexpush reads it are refused with their message once the bootloader has answered, and
// nothing is sent. A file word without an extension finds NAME.hex where NAME.HEX is not there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/case_names.h"
#include "tests/support/damaged_files.h"
#include "tests/support/session.h"

namespace {

namespace fs = std::filesystem;

const std::string BLINK = HEXPUSH_SOURCE_DIR "/examples/blink.hex";
const std::string BLINK_INHX32 = HEXPUSH_SOURCE_DIR "/examples/blink-inhx32.hex";
const std::string END = ":00000001FF\n";
const std::string SEARCH_OK = "Looking for bootloader - . - OK\n";
const std::string HINT =
    "Add --inhx32 to read a file with extended or start address records (INHX32)\n";

// The text of a HEX file without its end record.
std::string without_end(const std::string& text) {
    const size_t at = text.rfind(END);
    EXPECT_NE(at, std::string::npos);
    return text.substr(0, at);
}

std::string lower_case_with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// How a file of the table is made from the example program.
struct real_world_file {
    const char* name;
    // The file's text; empty when srec_cat makes it.
    std::string (*text)();
    // srec_cat's arguments after the example's name that write the file OUT; or null.
    const char* srec_cat_writes;
    int first_address_type;  // the type that refuses it without --inhx32; 0: none does
};

void PrintTo(const real_world_file& f, std::ostream* os) {
    *os << f.name;
}

// gpasm -a inhx8m and -a inhx32 of examples/blink.asm, as kept in examples/ (README.md there).
std::string gpasm_inhx8m() {
    return file_text(BLINK);
}
std::string gpasm_inhx32() {
    return file_text(BLINK_INHX32);
}
// MPASM and XC8: the extended linear address 0 first, 16-byte records, and a start linear
// address before the end record.
std::string mpasm_style() {
    return ":020000040000FA\n" + without_end(file_text(BLINK)) + ":0400000500000000F7\n" + END;
}
// python-intelhex with a start address: its record first (type 05 for an EIP, 03 for a CS:IP),
// then the data without extended addresses, as all of it is below 64K.
std::string python_intelhex_start_linear() {
    return ":0400000500000000F7\n" + file_text(BLINK);
}
std::string python_intelhex_start_segment() {
    return ":0400000300000000F9\n" + file_text(BLINK);
}
std::string inhx32_lower_case_crlf() {
    return lower_case_with_crlf(file_text(BLINK_INHX32));
}

std::string find_srec_cat() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string program = std::string(dir) + "/srec_cat";
        if (access(program.c_str(), X_OK) == 0)
            return program;
    }
    return "";
}

class RealWorldHexFileTest : public testing::TestWithParam<real_world_file> {
  protected:
    // The file in folder; empty when srec_cat, which makes it, is not installed.
    std::string make(const std::string& folder) {
        const real_world_file& f = GetParam();
        const std::string path = folder + "/program.hex";
        if (f.text != nullptr) {
            std::ofstream(path, std::ios::binary) << f.text();
            return path;
        }
        const std::string srec_cat = find_srec_cat();
        if (srec_cat.empty())
            return "";
        const std::string command =
            srec_cat + " '" + BLINK + "' -intel -o '" + path + "' -intel " + f.srec_cat_writes;
        EXPECT_EQ(system(command.c_str()), 0) << command;
        return path;
    }
};

TEST_P(RealWorldHexFileTest, IsRefusedWithTheHintWithoutTheWord) {
    target_process target;
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string hex = make(target.folder());
    if (hex.empty())
        GTEST_SKIP() << "srec_cat (Debian package srecord) is not installed";
    run_result run = run_hexpush({"-P" + target.line(), hex});
    ASSERT_TRUE(target.finish()) << target.account();

    const int type = GetParam().first_address_type;
    if (type == 0) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(target.memory(), hex_file_words(BLINK));
        return;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(after_banner(run.out), SEARCH_OK);
    EXPECT_EQ(run.err,
              "Can't handle " + std::to_string(type) + " record type in HEX file\n" + HINT);
    EXPECT_TRUE(target.events("frame").empty()) << target.account();
    EXPECT_TRUE(target.memory().empty());
}

TEST_P(RealWorldHexFileTest, LandsWordForWordWithTheWord) {
    target_process target({"--baud", "115200"});
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string hex = make(target.folder());
    if (hex.empty())
        GTEST_SKIP() << "srec_cat (Debian package srecord) is not installed";
    run_result run = run_hexpush({"-S115200", "--inhx32", "-P" + target.line(), hex});
    ASSERT_TRUE(target.finish()) << target.account();

    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(target.memory(), hex_file_words(BLINK));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealWorldHexFileTest,
    testing::Values(
        real_world_file{"GpasmInhx8m", gpasm_inhx8m, nullptr, 0},
        real_world_file{"GpasmInhx32", gpasm_inhx32, nullptr, 4},
        real_world_file{"MpasmStyleWithStartLinearAddress", mpasm_style, nullptr, 4},
        real_world_file{"PythonIntelhexWithStartLinearAddress", python_intelhex_start_linear,
                        nullptr, 5},
        real_world_file{"PythonIntelhexWithStartSegmentAddress", python_intelhex_start_segment,
                        nullptr, 3},
        real_world_file{"Inhx32InLowerCaseWithCrLf", inhx32_lower_case_crlf, nullptr, 4},
        // srec_cat's default: the extended linear address 0 first, then 32-byte records.
        real_world_file{"SrecCatDefault", nullptr, "", 4},
        real_world_file{"SrecCatTwoByteRecords", nullptr, "-output-block-size=2", 4},
        real_world_file{"SrecCatWithStartAddress", nullptr,
                        "-execution-start-address=0 -output-block-size=16", 4}),
    case_name());

// A file that is no program to load: its message on standard error, after the bootloader has
// answered; nothing is sent. FILE in a message stands for the path tried.
struct refused_file {
    const char* name;
    const char* word;  // the file word, in the target's folder
    const char* made;  // the file made there: a name ending in "/" a directory, or null: none
    std::string text;
    std::string err;
};

void PrintTo(const refused_file& f, std::ostream* os) {
    *os << f.name;
}

class RefusedFileTest : public testing::TestWithParam<refused_file> {};

TEST_P(RefusedFileTest, IsRefusedWithItsMessageAndNothingIsSent) {
    const refused_file& f = GetParam();
    target_process target;
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string folder = target.folder();
    if (folder.find('.') != std::string::npos)
        GTEST_SKIP() << "the folder's path has a dot: " << folder;
    std::string made;
    if (f.made != nullptr) {
        made = folder + "/" + f.made;
        if (made.back() == '/') {
            made.pop_back();
            ASSERT_TRUE(fs::create_directory(made));
        } else {
            std::ofstream(made, std::ios::binary) << f.text;
        }
    }
    run_result run = run_hexpush({"-P" + target.line(), folder + "/" + f.word});
    ASSERT_TRUE(target.finish()) << target.account();

    std::string tried = folder + "/" + (f.made != nullptr ? f.made : f.word);
    if (tried.back() == '/')
        tried.pop_back();
    std::string err = f.err;
    err.replace(err.find("FILE"), 4, tried);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(after_banner(run.out), SEARCH_OK);
    EXPECT_EQ(run.err, err);
    EXPECT_TRUE(target.events("frame").empty()) << target.account();
    EXPECT_TRUE(target.memory().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    testing::Values(
        refused_file{"Empty", "empty.hex", "empty.hex", "", "Bad HEX file: FILE is empty\n"},
        refused_file{"WithoutEndRecord", "cut.hex", "cut.hex", damaged::TWO_WORDS,
                     "Bad HEX file: FILE ends without an end-of-file record\n"},
        refused_file{"Directory", "folder.hex", "folder.hex/", "",
                     "Can't open hex file: FILE is a directory\n"},
        // The messages name the file tried: NAME.hex when that is the one there.
        refused_file{"EmptyLowerCaseFileFoundForTheWord", "prog", "prog.hex", "",
                     "Bad HEX file: FILE is empty\n"},
        refused_file{"NeitherCaseThere", "prog", nullptr, "", "Can't open hex file: FILE.HEX\n"}),
    case_name());

TEST(HexFileWord, WithoutExtensionFindsTheLowerCaseFile) {
    target_process target;
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string folder = target.folder();
    if (folder.find('.') != std::string::npos)
        GTEST_SKIP() << "the folder's path has a dot: " << folder;
    fs::copy_file(BLINK, folder + "/blink.hex");
    run_result run = run_hexpush({"-P" + target.line(), folder + "/blink"});
    ASSERT_TRUE(target.finish()) << target.account();

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(target.memory(), hex_file_words(BLINK));
}

// A file under a write lease (fcntl F_SETLEASE): another process's open of it waits until the
// lease is given up, and the holder learns of the open by the lease's state. So the test can
// rewrite the file at a known moment: after hexpush has looked at it, while its open waits.
class leased_file {
  public:
    leased_file(const std::string& path, const std::string& text) {
        previous_sigio_ = signal(SIGIO, SIG_IGN);  // the lease's break note; its default ends
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0 || write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return;
        // A day back, so that a rewrite shows in the time however coarse the file system's.
        struct timespec times[2] = {{time(nullptr) - 86400, 0}, {time(nullptr) - 86400, 0}};
        leased_ = futimens(fd_, times) == 0 && fcntl(fd_, F_SETLEASE, F_WRLCK) == 0;
    }
    ~leased_file() {
        if (fd_ >= 0)
            close(fd_);
        signal(SIGIO, previous_sigio_);
    }
    leased_file(const leased_file&) = delete;
    leased_file& operator=(const leased_file&) = delete;

    bool leased() const { return leased_; }

    // Waits until another process tries to open the file; false after seconds without.
    bool wait_for_opener(double seconds) const {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seconds));
        while (fcntl(fd_, F_GETLEASE) == F_WRLCK) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    bool rewrite(const std::string& text) const {
        return ftruncate(fd_, 0) == 0 &&
               pwrite(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
    }

    // Lets the waiting open go on.
    void release() const { fcntl(fd_, F_SETLEASE, F_UNLCK); }

  private:
    int fd_ = -1;
    bool leased_ = false;
    void (*previous_sigio_)(int) = SIG_DFL;
};

struct rewrite_case {
    const char* name;
    bool rewritten;
};

void PrintTo(const rewrite_case& c, std::ostream* os) {
    *os << c.name;
}

class FileChangedWhileReadTest : public testing::TestWithParam<rewrite_case> {};

// hexpush looks at the file, then opens it: the open waits on the lease, the test rewrites the
// file (a build writing its output at that moment) and lets the open go on. hexpush reads the
// new text whole, and still refuses it, since its look before the reading saw another file. Left
// alone, the same file under the same lease lands.
TEST_P(FileChangedWhileReadTest, IsRefusedWhenRewrittenAndLandsWhenLeftAlone) {
    target_process target;
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string hex = target.folder() + "/changing.hex";
    leased_file file(hex, file_text(BLINK));
    if (!file.leased())
        GTEST_SKIP() << "the file system of " << target.folder() << " gives no leases";

    bool opened = false;
    std::thread writer([&] {
        opened = file.wait_for_opener(20.0);
        if (opened && GetParam().rewritten) {
            EXPECT_TRUE(file.rewrite(worked_example::hex_text()));
        }
        file.release();
    });
    run_result run = run_hexpush({"-P" + target.line(), hex});
    writer.join();
    ASSERT_TRUE(target.finish()) << target.account();

    EXPECT_TRUE(opened) << "hexpush never opened the file";
    if (!GetParam().rewritten) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(target.memory(), hex_file_words(BLINK));
        return;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(after_banner(run.out), SEARCH_OK);
    EXPECT_EQ(run.err, "Can't read hex file: " + hex + " changed while it was read\n");
    EXPECT_TRUE(target.events("frame").empty()) << target.account();
}

INSTANTIATE_TEST_SUITE_P(Files, FileChangedWhileReadTest,
                         testing::Values(rewrite_case{"Rewritten", true},
                                         rewrite_case{"LeftAlone", false}),
                         case_name());

}  // namespace
