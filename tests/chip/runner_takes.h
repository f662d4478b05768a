// Whether hexpush-chip takes a set of options, for the tests of what it is still to offer (a
// chip, an option): such a test skips itself, saying what it waits for, until the runner takes
// them. The runner is asked with the options and --help, which it answers with status 0 only when
// every option before --help is right; each set is asked once a test program.
#ifndef HEXPUSH_TESTS_CHIP_RUNNER_TAKES_H
#define HEXPUSH_TESTS_CHIP_RUNNER_TAKES_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

bool runner_takes(const std::vector<std::string>& options);

// The options with a space between them, for a skip's message.
std::string joined_options(const std::vector<std::string>& options);

// In a test's body: ends the test as skipped, with what it waits for, unless hexpush-chip takes
// options.
#define SKIP_UNLESS_RUNNER_TAKES(options, waits_for)                                 \
    do {                                                                             \
        if (!runner_takes(options))                                                  \
            GTEST_SKIP() << "hexpush-chip does not take " << joined_options(options) \
                         << " yet: the test waits for " << (waits_for);              \
    } while (false)

#endif
