// The limit on the bootloader's silence: where each phase gives up, what it says, that a
// retransmission still comes first when the limit is longer than a cycle of reply attempts, and
// that an answer on the limit's last tick is still taken. The ticks are the double's, driven by
// hand; a second of limit is 18.2 ticks, rounded up.
#include "protocol/silence_limit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/hex_reader.h"
#include "protocol/phases.h"
#include "serial/byte_io.h"
#include "serial/debug_mode.h"
#include "serial/port.h"
#include "tests/support/bytes.h"
#include "tests/support/capture.h"
#include "tests/support/case_names.h"
#include "tests/support/com1_start.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"
#include "tests/support/scripted_peer.h"
#include "tests/support/worked_example.h"

using machine_double::machine;

namespace {

const bytes kFrame1 = worked_example::frames()[0];
const bytes kFrame2 = worked_example::frames()[1];
const bytes kFrame3 = worked_example::frames()[2];
const peer_answer kAccepted{{0xE7, 0xE4}};

class SilenceLimitTest : public peer_on_com1 {
  protected:
    void SetUp() override {
        peer_on_com1::SetUp();
        // The tick at which each byte went out, beside the peer's own reading of it.
        auto peer_take = machine().on_send;
        machine().on_send = [this, peer_take](uint8_t b) {
            send_ticks.push_back(machine().tick);
            peer_take(b);
        };
        load_worked_example_image();
    }

    // The run ended through the ending routine: the port is back as port_close leaves it.
    static void expect_ended_with_port_restored(int status) {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(port_is_open, 0);
        EXPECT_EQ(machine().ier[0], 0x00);
        EXPECT_EQ(machine().mcr[0], 0x00);
        EXPECT_EQ(machine().vectors[0x0C], machine_double::bios_vector(0x0C));
    }

    std::vector<uint32_t> send_ticks;
};

struct search_case {
    const char* name;
    uint16_t seconds;
    peer_answer answer;  // to every sync
    int syncs;
    std::string dots;
};

void PrintTo(const search_case& c, std::ostream* os) {
    *os << c.name;
}

class SearchLimitTest : public SilenceLimitTest, public testing::WithParamInterface<search_case> {};

// Bytes that are no answer do not end the silence: noise gives up at the same tick as silence.
TEST_P(SearchLimitTest, GivesUpOnThePortAtTheLimitWithTheDotsLineClosed) {
    const search_case& c = GetParam();
    set_silence_limit(c.seconds, "ttyUSB0");
    machine().device_name = "/dev/ttyUSB0";  // the device that the port text stood for
    peer.sync_answers = std::vector<peer_answer>(1000, c.answer);
    int status = -1;
    captured_output out = capture([] { find_bootloader(); }, &status);
    expect_ended_with_port_restored(status);
    EXPECT_EQ(out.out, "Looking for bootloader - " + c.dots + "\n");
    EXPECT_EQ(out.err,
              "No bootloader answered on /dev/ttyUSB0 in " + std::to_string(c.seconds) + " s\n");
    EXPECT_EQ(machine().sent, bytes(c.syncs, 0xEA));
    EXPECT_EQ(machine().tick, (c.seconds * 182u + 9u) / 10u);
}

INSTANTIATE_TEST_SUITE_P(
    Search, SearchLimitTest,
    testing::Values(search_case{"SilentOneSecond", 1, {}, 10, std::string(10, '.')},
                    search_case{"NoiseOneSecond", 1, {{0x55}}, 19, std::string(19, '.')},
                    search_case{"SilentThreeSeconds", 3, {}, 28, std::string(28, '.')}),
    case_name());

struct reply_case {
    const char* name;
    int level;
    uint16_t seconds;
    std::vector<peer_answer> frame_answers;
    peer_answer run_answer;
    std::string out;
    std::string err;
    bytes sent;
    size_t last_command_byte;  // index in sent of the byte whose reply never came
};

void PrintTo(const reply_case& c, std::ostream* os) {
    *os << c.name;
}

class ReplyLimitTest : public SilenceLimitTest, public testing::WithParamInterface<reply_case> {};

TEST_P(ReplyLimitTest, GivesUpAtTheLimitCountedFromTheCommand) {
    const reply_case& c = GetParam();
    debug_mode = static_cast<int16_t>(c.level);
    set_silence_limit(c.seconds, "com1");
    peer.frame_answers = c.frame_answers;
    peer.run_answer = c.run_answer;
    int status = -1;
    captured_output out = capture(
        [] {
            write_image();
            activate_program();
        },
        &status);
    expect_ended_with_port_restored(status);
    EXPECT_EQ(out.out, c.out);
    EXPECT_EQ(out.err, c.err);
    EXPECT_EQ(machine().sent, c.sent);
    ASSERT_LT(c.last_command_byte, send_ticks.size());
    EXPECT_EQ(machine().tick - send_ticks[c.last_command_byte], (c.seconds * 182u + 9u) / 10u);
}

const std::string kFrame1Trace =
    "[E3] [00] [00] [20] [E0] [3F] [FF] [3F] [FF] [3F] [FF] [3F] [FF] [3F] [FF] [3F] [FF] [3F] "
    "[FF] [3F] [FF] [3F] [FF] [3F] [FF] [3F] [FF] [3F] [FF] [3F] [FF] [3F] [FF] [3F] [FF] [3F] "
    "[FF] ";

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyLimitTest,
    testing::Values(
        // 50 s is 910 ticks, short of the 918 of a cycle: no retransmission.
        reply_case{"FiftySecondsBeforeTheRetransmission",
                   0,
                   50,
                   {kAccepted, {}},
                   {{0xE4}},
                   "Writing: ..\n",
                   "No reply from the bootloader in 50 s: 1 of 3 blocks written\n",
                   joined({kFrame1, kFrame2}),
                   kFrame1.size() + kFrame2.size() - 1},
        // 60 s is 1092 ticks: the cycle ends first, and the frame's last byte goes again.
        reply_case{"SixtySecondsAfterTheRetransmission",
                   0,
                   60,
                   {kAccepted, {}},
                   {{0xE4}},
                   "Writing: ..No response\n",
                   "No reply from the bootloader in 60 s: 1 of 3 blocks written\n",
                   joined({kFrame1, kFrame2, {0x10}}),
                   kFrame1.size() + kFrame2.size() - 1},
        reply_case{"Level1BlockLinesAreClosed",
                   1,
                   1,
                   {kAccepted, {}},
                   {{0xE4}},
                   "Writing 0x0 - 0xF (16 words)\nWriting 0x10 - 0x10 (1 words)\n",
                   "No reply from the bootloader in 1 s: 1 of 3 blocks written\n",
                   joined({kFrame1, kFrame2}),
                   kFrame1.size() + kFrame2.size() - 1},
        // An attempt of 18 ticks and one cut short to the 19th.
        reply_case{"Level2TraceLineClosed",
                   2,
                   1,
                   {{}},
                   {{0xE4}},
                   kFrame1Trace + "{t} {t} \n",
                   "No reply from the bootloader in 1 s: 0 of 3 blocks written\n",
                   kFrame1,
                   kFrame1.size() - 1},
        reply_case{"StartNotConfirmed",
                   0,
                   1,
                   {},
                   {},
                   "Writing: ... - OK\nActivating program...\n",
                   "No reply to the start command in 1 s: all 3 blocks written, the program not "
                   "started\n",
                   joined({kFrame1, kFrame2, kFrame3, {0xED}}),
                   kFrame1.size() + kFrame2.size() + kFrame3.size()}),
    case_name());

// The reply that comes on the last tick of the limit is taken; one tick later the run has ended.
TEST_F(SilenceLimitTest, AnAnswerOnTheLastTickIsTaken) {
    for (uint32_t delay : {19u, 20u}) {
        SCOPED_TRACE(delay);
        SetUp();
        scripted_peer fresh;
        fresh.attach();
        set_silence_limit(1, "com1");
        fresh.frame_answers = {{{0xE7, 0xE4}, delay}};
        int status = -1;
        captured_output out = capture([] { write_image(); }, &status);
        if (delay == 19) {
            EXPECT_EQ(status, -1);
            EXPECT_EQ(out.out, "Writing: ... - OK\n");
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(out.out, "Writing: .\n");
        }
    }
}

}  // namespace
