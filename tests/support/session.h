// Sessions of hexpush run as a user runs it, against hexpush-target on a pseudo-terminal
// (tests/support/target_process.h) in the end-to-end and Windows tests, against hexpush-chip in
// the chip tests; the library hexpush_session_support holds it, built with the path of hexpush.
#ifndef HEXPUSH_TESTS_SUPPORT_SESSION_H
#define HEXPUSH_TESTS_SUPPORT_SESSION_H

#include <string>
#include <vector>

#include "tests/support/banner.h"
#include "tests/support/hex_file.h"
#include "tests/support/target_process.h"
#include "tests/support/worked_example.h"

struct run_result {
    int status = -1;  // exit status, -1 when a signal ended the run
    int signal = 0;
    std::string out, err;
};

// Runs hexpush with args to its end (or kills it after seconds).
run_result run_hexpush(const std::vector<std::string>& args, double seconds = 30.0);

// The worked example's HEX file, written into folder; its path.
std::string worked_example_file(const std::string& folder);

// Every program word, 0x0000-0x1FFF, each with a value of its own address.
word_map all_program_words();

#endif
