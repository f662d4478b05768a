// The word --skip-unchanged: taken as it is written, from the command line and from
// HEXPUSH_OPTIONS alike; any other spelling is an unknown option that sets nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "driver/option_words.h"
#include "driver/settings.h"
#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/program_state.h"

namespace {

struct skip_word_case {
    const char* name;
    const char* variable;  // HEXPUSH_OPTIONS; null: not set
    std::vector<std::string> words;
    int wanted;
    std::string out;
};

void PrintTo(const skip_word_case& c, std::ostream* os) {
    *os << c.name;
}

class SkipUnchangedWordTest : public testing::TestWithParam<skip_word_case> {
  protected:
    void TearDown() override { set_option_text(nullptr); }
};

TEST_P(SkipUnchangedWordTest, SetsItsSettingOnlyAsWritten) {
    const skip_word_case& c = GetParam();
    reset_program_state();
    set_option_text(c.variable);
    const captured_output o = capture([&] {
        set_default_settings();
        take_option_words();
        for (const std::string& w : c.words)
            parse_argument(w.c_str());
    });
    EXPECT_EQ(skip_unchanged_wanted, c.wanted);
    EXPECT_EQ(verify_wanted, 0);
    EXPECT_EQ(o.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Words, SkipUnchangedWordTest,
    testing::Values(
        skip_word_case{"NotGiven", nullptr, {"prog"}, 0, ""},
        skip_word_case{"OnTheCommandLine", nullptr, {"--skip-unchanged", "prog"}, 1, ""},
        skip_word_case{"FromTheVariable", "--skip-unchanged", {"prog"}, 1, ""},
        skip_word_case{"OtherSpellings",
                       nullptr,
                       {"--skip-unchanged=1", "--skip_unchanged", "--Skip-unchanged"},
                       0,
                       "Unknown argument :\"--skip-unchanged=1\"\nUnknown argument "
                       ":\"--skip_unchanged\"\nUnknown argument :\"--Skip-unchanged\"\n"}),
    case_name());

}  // namespace
