// The limit on the bootloader's silence: where each phase gives up, what it says, what it adds on
// the bytes that came back meanwhile, that a retransmission still comes first when the limit is
// longer than a cycle of reply attempts, and that an answer on the limit's last tick is still
// taken. The ticks are the double's, driven by hand; a second of limit is 18.2 ticks, rounded up.
#include "protocol/silence_limit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/settings.h"
#include "protocol/phases.h"
#include "serial/byte_io.h"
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

// The lines on what came back, when it was nothing.
const std::string kSearchHeardNothing =
    "Nothing came back: check the wiring, the port, the speed and the board's power\n"
    "After a download that ended well the board runs its program, which answers nothing: reset "
    "it while hexpush calls; a bootloader built for another crystal answers nothing either\n";
const std::string kReplyHeardNothing =
    "Nothing came back after the bootloader's last answer: the board may have reset or lost its "
    "power\n";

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
    std::string heard;  // the line on what came back
};

void PrintTo(const search_case& c, std::ostream* os) {
    *os << c.name;
}

class SearchLimitTest : public SilenceLimitTest, public testing::WithParamInterface<search_case> {};

// Bytes that are no answer do not end the silence: noise gives up at the same tick as silence.
TEST_P(SearchLimitTest, GivesUpOnThePortAtTheLimitWithTheDotsLineClosed) {
    const search_case& c = GetParam();
    set_silence_limit(c.seconds);
    machine().device_name = "/dev/ttyUSB0";  // the device that the port text stood for
    peer.sync_answers = std::vector<peer_answer>(1000, c.answer);
    int status = -1;
    captured_output out = capture([] { find_bootloader(); }, &status);
    expect_ended_with_port_restored(status);
    EXPECT_EQ(out.out, "Looking for bootloader - " + c.dots + "\n");
    EXPECT_EQ(out.err, "No bootloader answered on /dev/ttyUSB0 in " + std::to_string(c.seconds) +
                           " s\n" + c.heard);
    EXPECT_EQ(machine().sent, bytes(c.syncs, 0xEA));
    EXPECT_EQ(machine().tick, (c.seconds * 182u + 9u) / 10u);
}

INSTANTIATE_TEST_SUITE_P(
    Search, SearchLimitTest,
    testing::Values(
        search_case{"SilentOneSecond", 1, {}, 10, std::string(10, '.'), kSearchHeardNothing},
        search_case{"NoiseOneSecond",
                    1,
                    {{0x55}},
                    19,
                    std::string(19, '.'),
                    "Bytes that are no answer came back (19 bytes: 55 55 55 55 55 55 55 55 ...): "
                    "perhaps another speed; the bootloader's is fixed when it is built, see "
                    "docs/firmware.md\n"},
        search_case{"SilentThreeSeconds", 3, {}, 28, std::string(28, '.'), kSearchHeardNothing}),
    case_name());

// What came back during the search, in the line after the limit's message: syncs answered with
// one byte each, the case's bytes in turn, and the others not at all. A second of limit holds 19
// attempts that each take their sync's answer.
struct heard_case {
    const char* name;
    std::vector<peer_answer> answers;
    std::string line;
};

void PrintTo(const heard_case& c, std::ostream* os) {
    *os << c.name;
}

// One byte to every sync, the bytes given in turn.
std::vector<peer_answer> every_sync(const bytes& in_turn) {
    std::vector<peer_answer> script;
    for (size_t i = 0; i < 1000; i++)
        script.push_back({{in_turn[i % in_turn.size()]}});
    return script;
}

// One byte for each of the first syncs.
std::vector<peer_answer> first_syncs(const bytes& answers) {
    std::vector<peer_answer> script;
    for (uint8_t b : answers)
        script.push_back({{b}});
    return script;
}

std::string echo_line(const std::string& count) {
    return "Only the host's own EA came back (" + count +
           "), an echo: the board may be running its program instead of the bootloader; reset "
           "it\n";
}

std::string other_bytes_line(const std::string& heard) {
    return "Bytes that are no answer came back (" + heard +
           "): perhaps another speed; the bootloader's is fixed when it is built, see "
           "docs/firmware.md\n";
}

class SearchHeardTest : public SilenceLimitTest, public testing::WithParamInterface<heard_case> {};

TEST_P(SearchHeardTest, SaysWhatCameBackAfterTheLimitsMessage) {
    const heard_case& c = GetParam();
    set_silence_limit(1);
    peer.sync_answers = c.answers;
    peer.sync_answers.resize(1000);
    int status = -1;
    captured_output out = capture([] { find_bootloader(); }, &status);
    expect_ended_with_port_restored(status);
    EXPECT_EQ(out.err, "No bootloader answered on com1 in 1 s\n" + c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Search, SearchHeardTest,
    testing::Values(
        heard_case{"Nothing", {}, kSearchHeardNothing},
        heard_case{"EveryCallEchoed", every_sync({0xEA}), echo_line("19 bytes")},
        heard_case{"OneCallEchoed", first_syncs({0xEA}), echo_line("1 byte")},
        heard_case{"EveryOtherCallEchoed", every_sync({0xEA, 0x5A}),
                   other_bytes_line("19 bytes: EA 5A EA 5A EA 5A EA 5A ...")},
        heard_case{"OneOtherByteAmongEchoes", first_syncs({0xEA, 0xEA, 0x13, 0xEA}),
                   other_bytes_line("4 bytes: EA EA 13 EA")},
        heard_case{"AZeroByteIsHeardAsAByte", first_syncs({0x00}), other_bytes_line("1 byte: 00")},
        heard_case{"AsManyAsShown", first_syncs({0x9C, 0x1F, 0xC6, 0x03, 0x7A, 0xF8, 0x31, 0x8E}),
                   other_bytes_line("8 bytes: 9C 1F C6 03 7A F8 31 8E")},
        heard_case{"MoreThanShown",
                   first_syncs({0x9C, 0x1F, 0xC6, 0x03, 0x7A, 0xF8, 0x31, 0x8E, 0x60}),
                   other_bytes_line("9 bytes: 9C 1F C6 03 7A F8 31 8E ...")}),
    case_name());

// The search's bytes are not carried into the reply waits: each wait starts with nothing heard.
TEST_F(SilenceLimitTest, EachWaitStartsWithNothingHeard) {
    set_silence_limit(1);
    peer.sync_answers = {{{0x55}}, {{0x55}}};
    peer.frame_answers = {{}};
    int status = -1;
    captured_output out = capture(
        [] {
            find_bootloader();
            write_image();
        },
        &status);
    expect_ended_with_port_restored(status);
    EXPECT_EQ(out.out, "Looking for bootloader - ... - OK\nWriting: .\n");
    EXPECT_EQ(out.err,
              "No reply from the bootloader in 1 s: 0 of 3 blocks written\n" + kReplyHeardNothing);
}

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
    set_diagnostic_level(static_cast<int16_t>(c.level));
    set_silence_limit(c.seconds);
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
        reply_case{
            "FiftySecondsBeforeTheRetransmission",
            0,
            50,
            {kAccepted, {}},
            {{0xE4}},
            "Writing: ..\n",
            "No reply from the bootloader in 50 s: 1 of 3 blocks written\n" + kReplyHeardNothing,
            joined({kFrame1, kFrame2}),
            kFrame1.size() + kFrame2.size() - 1},
        // 60 s is 1092 ticks: the cycle ends first, and the frame's last byte goes again.
        reply_case{
            "SixtySecondsAfterTheRetransmission",
            0,
            60,
            {kAccepted, {}},
            {{0xE4}},
            "Writing: ..No response\n",
            "No reply from the bootloader in 60 s: 1 of 3 blocks written\n" + kReplyHeardNothing,
            joined({kFrame1, kFrame2, {0x10}}),
            kFrame1.size() + kFrame2.size() - 1},
        reply_case{
            "Level1BlockLinesAreClosed",
            1,
            1,
            {kAccepted, {}},
            {{0xE4}},
            "Writing 0x0 - 0xF (16 words)\nWriting 0x10 - 0x10 (1 words)\n",
            "No reply from the bootloader in 1 s: 1 of 3 blocks written\n" + kReplyHeardNothing,
            joined({kFrame1, kFrame2}),
            kFrame1.size() + kFrame2.size() - 1},
        // An attempt of 18 ticks and one cut short to the 19th.
        reply_case{
            "Level2TraceLineClosed",
            2,
            1,
            {{}},
            {{0xE4}},
            kFrame1Trace + "{t} {t} \n",
            "No reply from the bootloader in 1 s: 0 of 3 blocks written\n" + kReplyHeardNothing,
            kFrame1,
            kFrame1.size() - 1},
        reply_case{"StartNotConfirmed",
                   0,
                   1,
                   {},
                   {},
                   "Writing: ... - OK\nActivating program...\n",
                   "No reply to the start command in 1 s: all 3 blocks written, the program not "
                   "started\n" +
                       kReplyHeardNothing,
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
        set_silence_limit(1);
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
