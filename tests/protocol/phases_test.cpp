// The download phases against a scripted bootloader: the search, the block frames and their
// replies, activation, the console at each level, and the endings on a wrong reply.
#include "protocol/phases.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/settings.h"
#include "image/word_image.h"
#include "protocol/command.h"
#include "serial/byte_io.h"
#include "serial/port.h"
#include "tests/support/bytes.h"
#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/com1_start.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"
#include "tests/support/repeated.h"
#include "tests/support/scripted_peer.h"
#include "tests/support/worked_example.h"

using machine_double::machine;
using machine_double::port_access;

namespace {

void add_word(uint16_t address, uint8_t high, uint8_t low) {
    word_image[word_count++] = {address, high, low};
}

const bytes kFrame1 = worked_example::frames()[0];
const bytes kFrame2 = worked_example::frames()[1];
const bytes kFrame3 = worked_example::frames()[2];
const bytes kSync = {0xEA};
const bytes kRun = {0xED};

std::string search_line(int dots) {
    return "Looking for bootloader - " + repeated(".", dots) + " - OK\n";
}

class PhasesTest : public peer_on_com1 {
  protected:
    void SetUp() override {
        peer_on_com1::SetUp();
        machine().log.clear();
    }
};

// The port as port_close leaves it, and port_close the last thing done.
void expect_port_restored() {
    EXPECT_EQ(port_is_open, 0);
    EXPECT_EQ(machine().ier[0], 0x00);
    EXPECT_EQ(machine().mcr[0], 0x00);
    EXPECT_EQ(machine().pic_mask & 0x10, 0x10);
    EXPECT_EQ(machine().vectors[0x0C], machine_double::bios_vector(0x0C));
    const std::vector<port_access> close = {
        {port_access::write, 0x3F9, 0x00},
        {port_access::write, 0x3FC, 0x00},
        {port_access::read, 0x21, 0xA8},
        {port_access::write, 0x21, 0xB8},
        {port_access::exchange, 0x0C, machine_double::bios_vector(0x0C)},
    };
    const std::vector<port_access>& log = machine().log;
    ASSERT_GE(log.size(), close.size());
    EXPECT_TRUE(std::equal(close.begin(), close.end(), log.end() - close.size()));
}

// --- The search ---

struct search_case {
    const char* name;
    std::vector<peer_answer> answers;  // to each CMD_SYNC in turn; then REPLY_SYNC a tick later
    std::vector<uint32_t> sync_ticks;
};

void PrintTo(const search_case& c, std::ostream* os) {
    *os << c.name;
}

class SearchTest : public PhasesTest, public testing::WithParamInterface<search_case> {};

TEST_P(SearchTest, SendsSyncUntilReplySyncWithOneDotEach) {
    const search_case& c = GetParam();
    peer.sync_answers = c.answers;
    captured_output out = capture([] { find_bootloader(); });
    const int syncs = static_cast<int>(c.sync_ticks.size());
    EXPECT_EQ(out.out, search_line(syncs));
    EXPECT_EQ(peer.sync_ticks, c.sync_ticks);
    EXPECT_EQ(machine().sent, bytes(syncs, 0xEA));
    EXPECT_EQ(last_sent, 0xEA);
}

std::vector<uint32_t> every_other_tick(int count) {
    std::vector<uint32_t> ticks;
    for (int i = 0; i < count; i++)
        ticks.push_back(2 * i);
    return ticks;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SearchTest,
    testing::Values(search_case{"AnsweredAtOnce", {}, {0}},
                    search_case{"TwoSilentSyncs", {{}, {}}, {0, 2, 4}},
                    search_case{"SilentForAHundredSyncs", std::vector<peer_answer>(100),
                                every_other_tick(101)},
                    search_case{"NoiseConsumesAnAttempt", {{{0x55}}, {{0x00}}}, {0, 1, 2}},
                    search_case{"OneByteTakenPerAttempt", {{{0x55, 0xEB}}, {}}, {0, 1}},
                    search_case{"AnswerOnTheLastTick", {{{0xEB}, 2}}, {0}},
                    search_case{"AnswerAfterTheAttempt", {{{0xEB}, 3}, {}}, {0, 2}}),
    case_name());

// --- The whole conversation of the example image ---

struct console_case {
    int level;
    std::string output;
};

std::string name_of(const console_case& c) {
    return "Level" + std::to_string(c.level);
}

void PrintTo(const console_case& c, std::ostream* os) {
    *os << name_of(c);
}

class ExampleRunTest : public PhasesTest, public testing::WithParamInterface<int> {};

// The bootloader is silent for the first two syncs, answers the third and accepts every block.
TEST_P(ExampleRunTest, ConsoleAndLineMatchTheLevel) {
    set_diagnostic_level(static_cast<int16_t>(GetParam()));
    load_worked_example_image();
    peer.sync_answers = {{}, {}};
    int status = -1;
    captured_output out = capture(
        [] {
            find_bootloader();
            write_image();
            activate_program();
        },
        &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(out.out, worked_example::phases_console(GetParam()));
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(machine().sent, worked_example::line_bytes());
}

INSTANTIATE_TEST_SUITE_P(Levels, ExampleRunTest, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

class ProgressTest : public PhasesTest, public testing::WithParamInterface<console_case> {};

// Each command byte that goes out is marked # in the output: the progress shown for a block or
// an attempt is on the console before its first byte is sent.
TEST_P(ProgressTest, IsShownBeforeEachCommandGoesOut) {
    set_diagnostic_level(static_cast<int16_t>(GetParam().level));
    load_worked_example_image();
    peer.sync_answers = {{}, {}};
    auto peer_take = machine().on_send;
    machine().on_send = [peer_take](uint8_t b) {
        if (b == CMD_SYNC || b == CMD_WRITE || b == CMD_RUN) {
            EXPECT_EQ(write(STDOUT_FILENO, "#", 1), 1);
        }
        peer_take(b);
    };
    captured_output out = capture([] {
        find_bootloader();
        write_image();
        activate_program();
    });
    EXPECT_EQ(out.out, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Levels, ProgressTest,
                         testing::Values(console_case{0,
                                                      "Looking for bootloader - #.#.#. - OK\n"
                                                      "Writing: .#.#.# - OK\n"
                                                      "Activating program...# - OK\n"},
                                         console_case{1,
                                                      "Looking for bootloader - #.#.#. - OK\n"
                                                      "Writing 0x0 - 0xF (16 words)\n#"
                                                      "Writing 0x10 - 0x10 (1 words)\n#"
                                                      "Writing 0x107 - 0x107 (1 words)\n#"
                                                      " - OK\n"
                                                      "Activating program...# - OK\n"}),
                         named_by_function());

class EmptyImageTest : public PhasesTest, public testing::WithParamInterface<console_case> {};

TEST_P(EmptyImageTest, SendsNoFrameAndActivationFollows) {
    set_diagnostic_level(static_cast<int16_t>(GetParam().level));
    captured_output out = capture([] {
        write_image();
        activate_program();
    });
    EXPECT_EQ(out.out, GetParam().output);
    EXPECT_EQ(machine().sent, kRun);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, EmptyImageTest,
    testing::Values(console_case{0, "Writing:  - OK\nActivating program... - OK\n"},
                    console_case{1, " - OK\nActivating program... - OK\n"},
                    console_case{2, " - OK\nActivating program...[ED] {E4}  - OK\n"}),
    named_by_function());

// --- Endings on a wrong reply ---

struct wrong_reply_case {
    const char* name;
    int level;
    std::vector<peer_answer> frame_answers;
    std::vector<uint8_t> run_answer;
    std::string output;
    bytes sent;
};

void PrintTo(const wrong_reply_case& c, std::ostream* os) {
    *os << c.name;
}

class WrongReplyTest : public PhasesTest, public testing::WithParamInterface<wrong_reply_case> {};

TEST_P(WrongReplyTest, EndsWithStatus1AfterPuttingThePortBack) {
    const wrong_reply_case& c = GetParam();
    set_diagnostic_level(static_cast<int16_t>(c.level));
    load_worked_example_image();
    peer.frame_answers = c.frame_answers;
    peer.run_answer = {c.run_answer};
    int status = -1;
    captured_output out = capture(
        [] {
            write_image();
            activate_program();
        },
        &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.out, c.output);
    EXPECT_EQ(machine().sent, c.sent);
    expect_port_restored();
}

const peer_answer kAccepted{{0xE7, 0xE4}};

INSTANTIATE_TEST_SUITE_P(
    Replies, WrongReplyTest,
    testing::Values(wrong_reply_case{"DoneBeforeDataOk",
                                     0,
                                     {{{0xE4, 0xE4}}},
                                     {0xE4},
                                     "Writing: . - data error [E4]\n",
                                     kFrame1},
                    wrong_reply_case{"DataErrorOnTheSecondBlock",
                                     0,
                                     {kAccepted, {{0x05}}},
                                     {0xE4},
                                     "Writing: .. - data error [5]\n",
                                     joined({kFrame1, kFrame2})},
                    wrong_reply_case{"BadWriteOnTheLastBlock",
                                     0,
                                     {kAccepted, kAccepted, {{0xE7, 0xE7}}},
                                     {0xE4},
                                     "Writing: ... - bad write [E7]\n",
                                     joined({kFrame1, kFrame2, kFrame3})},
                    wrong_reply_case{"BadWriteOnItsOwnLineAtLevel1",
                                     1,
                                     {{{0xE7, 0x00}}},
                                     {0xE4},
                                     "Writing 0x0 - 0xF (16 words)\n - bad write [0]\n",
                                     kFrame1},
                    wrong_reply_case{"RunAnsweredWithZero",
                                     0,
                                     {},
                                     {0x00},
                                     "Writing: ... - OK\nActivating program...bad write [0]\n",
                                     joined({kFrame1, kFrame2, kFrame3, kRun})},
                    wrong_reply_case{"RunAnsweredWithDataOkAtLevel2",
                                     2,
                                     {kAccepted, kAccepted, kAccepted},
                                     {0xE7},
                                     "[E3] [00] [00] [20] [E0] " + repeated("[3F] [FF] ", 16) +
                                         "{E7} {E4} "
                                         "[E3] [00] [10] [02] [38] [28] [10] {E7} {E4} "
                                         "[E3] [01] [07] [02] [B1] [3F] [72] {E7} {E4}  - OK\n"
                                         "Activating program...[ED] {E7} bad write [E7]\n",
                                     joined({kFrame1, kFrame2, kFrame3, kRun})}),
    case_name());

// --- Silence and late answers ---

// Only the last byte goes again after a silent cycle: the frame's last data byte, or CMD_RUN.
TEST_F(PhasesTest, SilentCyclesResendTheLastByteNotTheFrame) {
    add_word(0x107, 0x3F, 0x72);
    peer.frame_answers = {{{0xE7, 0xE4}, 919}};
    peer.run_answer = {{0xE4}, 919};
    captured_output out = capture([] {
        write_image();
        activate_program();
    });
    EXPECT_EQ(out.out, "Writing: .No response\n - OK\nActivating program...No response\n - OK\n");
    EXPECT_EQ(machine().sent, joined({kFrame3, {0x72}, kRun, kRun}));
}

class LateSyncTest : public PhasesTest, public testing::WithParamInterface<bool> {};

// The answer to the first sync comes after its attempt has timed out; the search takes it in the
// next attempt. When the bootloader answers that extra sync too, the write phase reads its answer.
TEST_P(LateSyncTest, ALateAnswerEndsTheSearchAtTheNextAttempt) {
    const bool extra_answered = GetParam();
    add_word(0x107, 0x3F, 0x72);
    peer.sync_answers = {{{0xEB}, 3}, extra_answered ? peer_answer{{0xEB}} : peer_answer{}};
    int status = -1;
    captured_output out = capture(
        [] {
            find_bootloader();
            write_image();
        },
        &status);
    EXPECT_EQ(peer.sync_ticks, (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(machine().sent, joined({kSync, kSync, kFrame3}));
    if (extra_answered) {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(out.out, search_line(2) + "Writing: . - data error [EB]\n");
        expect_port_restored();
    } else {
        EXPECT_EQ(status, -1);
        EXPECT_EQ(out.out, search_line(2) + "Writing: . - OK\n");
    }
}

INSTANTIATE_TEST_SUITE_P(ExtraSync, LateSyncTest, testing::Bool(),
                         testing::PrintToStringParamName());

}  // namespace
