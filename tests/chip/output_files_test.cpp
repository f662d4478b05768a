// hexpush-chip's output files in a folder where someone else may have planted a symbolic link: a
// link at --log ends it before the chip runs, saying why, and the file it names stays as it was;
// a link at --dump is replaced by the dump itself, never written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/chip/echo_program.h"
#include "tests/support/child_process.h"
#include "tests/support/chip_process.h"
#include "tests/support/planted_link.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ChipFiles : public planted_link_test {
  protected:
    ChipFiles() : planted_link_test("chip-files") {}
};

TEST_F(ChipFiles, RefusesALinkForTheLogBeforeTheChipRuns) {
    child_process chip(HEXPUSH_CHIP_PROGRAM, {echo_firmware(9600), "--log=" + link_});
    ASSERT_TRUE(chip.wait(30.0));
    EXPECT_NE(chip.exit_status(), 0);
    EXPECT_EQ(chip.out(), "");
    EXPECT_NE(
        chip.err().find("(error: can't write " + link_ + ": Too many levels of symbolic links)"),
        std::string::npos)
        << chip.err();
    EXPECT_EQ(read_file(victim_), PRECIOUS);
}

TEST_F(ChipFiles, ReplacesALinkAtTheDumpWithTheDump) {
    chip_process chip({echo_firmware(9600), "--dump=" + link_});
    ASSERT_FALSE(chip.line().empty()) << chip.account();
    ASSERT_TRUE(chip.stop()) << chip.account();
    EXPECT_EQ(read_file(victim_), PRECIOUS);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link_)));
    EXPECT_NE(read_file(link_).find(":00000001FF"), std::string::npos) << read_file(link_);
}

}  // namespace
