// A folder where someone else has planted a symbolic link: the link, at a path that a program
// under test is told to write, names a file of another's that must stay as it is. The tests of
// both simulators' output files start from it.
#ifndef HEXPUSH_TESTS_SUPPORT_PLANTED_LINK_H
#define HEXPUSH_TESTS_SUPPORT_PLANTED_LINK_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"

// What the file behind the link holds, and must still hold after the run.
inline const std::string PRECIOUS = "precious\n";

class planted_link_test : public testing::Test {
  protected:
    explicit planted_link_test(const char* folder) : dir_{folder} {}

    void SetUp() override {
        victim_ = dir_.write("victim", PRECIOUS);
        link_ = dir_.file("link");
        std::error_code error;
        std::filesystem::create_symlink(victim_, link_, error);
        ASSERT_FALSE(error) << error.message();
    }

    scratch_folder dir_;
    std::string victim_, link_;  // the file that must stay as it is, and the link to it
};

#endif
