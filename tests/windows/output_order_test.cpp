// hexpush.exe under wine with standard output and standard error sent into one file (cmd's
// "> file 2>&1"): a message on standard error comes after everything that standard output
// printed before it, whether the C library still held that text or the back end's pipe did.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "tests/support/banner.h"
#include "tests/support/case_names.h"
#include "tests/support/crlf.h"
#include "tests/support/target_process.h"
#include "tests/support/wine_program.h"
#include "tests/windows/under_wine.h"

namespace {

enum class hex_input { none, missing, extended_address };

struct order_case {
    const char* name;
    const char* level_word;  // empty for level 0
    hex_input input;
};

void PrintTo(const order_case& c, std::ostream* os) {
    *os << c.name;
}

// "Z:\work\..." for "/work/...": wine's drive Z: is the root of the file system.
std::string windows_path(const std::string& path) {
    std::string out = "Z:" + path;
    for (char& c : out) {
        if (c == '/')
            c = '\\';
    }
    return out;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each case's program run under cmd, with a COM port of the test's own.
class OutputOrderTest : public testing::TestWithParam<order_case> {
  protected:
    void SetUp() override {
        const std::string reason = wine_program::missing(HEXPUSH_EXE);
        if (!reason.empty())
            GTEST_SKIP() << reason;
        cmd_ = std::make_unique<wine_program>(WINE_PREFIX, "cmd");
        ASSERT_FALSE(cmd_->port().empty()) << "no COM port left for the test";
    }

    std::unique_ptr<wine_program> cmd_;
};

TEST_P(OutputOrderTest, StandardErrorComesAfterTheOutputBeforeIt) {
    const order_case& c = GetParam();
    target_process target;
    ASSERT_FALSE(target.line().empty()) << target.process().err();
    const std::string merged = target.folder() + "/merged.txt";

    std::vector<std::string> args = {"/c", windows_path(HEXPUSH_EXE), "-P" + cmd_->port()};
    if (*c.level_word)
        args.push_back(c.level_word);
    // Standard output before the message and after it.
    std::string before = BANNER, message, after;
    if (*c.level_word)
        before += "COMn = " + cmd_->port() + ", SPEED = 9600\n";
    switch (c.input) {
        case hex_input::none:
            message = "No hex file specified\n";
            after = USAGE;
            break;
        case hex_input::missing:
            args.push_back("/nonexistent/program.hex");
            before += "Looking for bootloader - . - OK\n";
            message = "Can't open hex file: /nonexistent/program.hex\n";
            break;
        case hex_input::extended_address: {
            const std::string file = target.folder() + "/extended.hex";
            std::ofstream(file) << ":020000040000FA\n:00000001FF\n";
            args.push_back(file);
            before += "Looking for bootloader - . - OK\n";
            message =
                "Can't handle 4 record type in HEX file\n"
                "Add --inhx32 to read a file with extended or start address records "
                "(INHX32)\n";
            break;
        }
    }
    for (const char* word : {">", merged.c_str(), "2>&1"})
        args.push_back(word);

    child_process& run = cmd_->start(target.line(), args);
    ASSERT_TRUE(cmd_->finish(WINE_RUN_SECONDS)) << "hexpush.exe did not end";
    if (c.input != hex_input::none) {
        ASSERT_TRUE(target.finish());
    }
    EXPECT_EQ(run.exited() ? run.exit_status() : -1, 1) << run.out() << run.err();
    EXPECT_EQ(file_text(merged), crlf_text(before + message + after));
}

INSTANTIATE_TEST_SUITE_P(
    OneFile, OutputOrderTest,
    testing::Values(order_case{"NoFileNamed", "", hex_input::none},
                    order_case{"MissingFileAfterTheSearch", "", hex_input::missing},
                    order_case{"MissingFileAtLevel1", "-DEBUG_MODE=1", hex_input::missing},
                    order_case{"ExtendedAddressRecord", "", hex_input::extended_address}),
    case_name());

}  // namespace
