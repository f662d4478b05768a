// The write phase's progress bar against a scripted bootloader: plain lines at each tenth when
// the output is no terminal, a line redrawn in place when it is, the closing line, and the levels
// at which the bar is not shown. The double's ticks are driven by hand, so rates and times are
// exact: each block below is answered one tick after its frame.
#include "console/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/settings.h"
#include "image/word_image.h"
#include "protocol/phases.h"
#include "tests/support/capture.h"
#include "tests/support/com1_start.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"
#include "tests/support/scripted_peer.h"
#include "tests/support/worked_example.h"

using machine_double::machine;

namespace {

std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

class ProgressBarTest : public peer_on_com1 {
  protected:
    // words consecutive words from address 0: blocks of 16.
    static void load_consecutive(int words) {
        for (int i = 0; i < words; i++)
            word_image[word_count++] = {static_cast<uint16_t>(i), 0x3F, 0xFF};
    }
};

// 320 words are 20 blocks of 5% each: a line at every tenth, 291 words a second at a block a
// tick, then the closing line.
TEST_F(ProgressBarTest, PlainLinesAtEachTenthThenTheClosingLine) {
    load_consecutive(320);
    set_progress_style(PROGRESS_LINES);
    captured_output out = capture([] { write_image(); });
    std::vector<std::string> lines = split(out.out, '\n');
    ASSERT_EQ(lines.size(), 12u) << out.out;
    EXPECT_EQ(lines[0], "Writing:  10%  32/320 words  291 words/s  0:01 left");
    for (int tenth = 1; tenth <= 10; tenth++) {
        char start[64];
        snprintf(start, sizeof start, "Writing: %3d%%  %d/320 words  291 words/s", tenth * 10,
                 tenth * 32);
        EXPECT_EQ(lines[tenth - 1].rfind(start, 0), 0u) << lines[tenth - 1];
    }
    EXPECT_EQ(lines[9], "Writing: 100%  320/320 words  291 words/s  0:00 left");
    EXPECT_EQ(lines[10], "Writing: 320 words in 20 blocks, 1.0 s - OK");
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(machine().tick, 20u);
}

// On a terminal: one line, redrawn after each block; a redraw never leaves characters of a
// longer one behind, even when the rate loses a digit as the bootloader slows down.
TEST_F(ProgressBarTest, OneLineRedrawnInPlaceThenTheClosingLine) {
    load_consecutive(64);
    peer.frame_answers = {{{0xE7, 0xE4}, 1}, {{0xE7, 0xE4}, 1}, {{0xE7, 0xE4}, 60}};
    set_progress_style(PROGRESS_REDRAWN);
    captured_output out = capture([] { write_image(); });
    std::vector<std::string> lines = split(out.out, '\n');
    ASSERT_EQ(lines.size(), 3u) << out.out;
    EXPECT_EQ(lines[1], "Writing: 64 words in 4 blocks, 3.4 s - OK");
    std::vector<std::string> draws = split(lines[0], '\r');
    ASSERT_EQ(draws.size(), 6u) << lines[0];
    EXPECT_EQ(draws[0], "");
    EXPECT_EQ(draws[1], "Writing: [--------------------]   0%  0/64 words");
    EXPECT_EQ(draws[2],
              "Writing: [#####---------------]  25%  16/64 words  291 words/s  0:01 left");
    EXPECT_EQ(draws[5].rfind("Writing: [####################] 100%  64/64 words  ", 0), 0u)
        << draws[5];
    for (size_t i = 2; i < draws.size(); i++)
        EXPECT_GE(draws[i].size(), draws[i - 1].size()) << draws[i];
    // The third block took 60 ticks: the rate fell from 291 to 14 words a second.
    EXPECT_NE(draws[4].find("  14 words/s"), std::string::npos) << draws[4];
}

TEST_F(ProgressBarTest, AnEmptyImageShowsOnlyTheClosingLine) {
    set_progress_style(PROGRESS_LINES);
    captured_output out = capture([] { write_image(); });
    EXPECT_EQ(out.out, "Writing: 0 words in 0 blocks, 0.0 s - OK\n");
}

// The bar is level 0's only: the block lines of level 1 and the trace of level 2 stay exactly
// as they are, and at every level the line carries the same bytes.
TEST_F(ProgressBarTest, LeavesLevels1And2AndTheLineAlone) {
    for (progress_style style : {PROGRESS_LINES, PROGRESS_REDRAWN}) {
        for (int level : {0, 1, 2}) {
            SCOPED_TRACE("style " + std::to_string(style) + " level " + std::to_string(level));
            start_on_com1();
            scripted_peer fresh;
            fresh.attach();
            fresh.sync_answers = {{}, {}};
            load_worked_example_image();
            set_diagnostic_level(static_cast<int16_t>(level));
            set_progress_style(style);
            captured_output out = capture([] {
                find_bootloader();
                write_image();
                activate_program();
            });
            if (level != 0)
                EXPECT_EQ(out.out, worked_example::phases_console(level));
            else
                EXPECT_NE(out.out, worked_example::phases_console(level));
            EXPECT_EQ(machine().sent, worked_example::line_bytes());
        }
    }
}

}  // namespace
