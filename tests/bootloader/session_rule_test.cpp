// The firmware's command loop under its map, over whole exchanges on the bootloader's own clock:
// an answered EA opens a clean session, a stray byte or a refusal makes it dirty, and ED starts
// the program only in an open, clean session that took a frame or holds a complete program;
// refusals drain the line until it is quiet, a frame cut short is dropped in silence and owes an
// F5 to the next byte that is no command, only the first of close-together EA is answered, and
// the idle end closes the session and starts a complete program. The stray-ED cases are those
// by which a damaged line could otherwise start a half-written program. Command bytes stand in
// the frames' data throughout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feeding.h"
#include "frames.h"
#include "read_replies.h"
#include "simulators/bootloader/bootloader.h"
#include "simulators/bootloader/codes.h"
#include "tests/support/case_names.h"

using namespace target;
using namespace std::chrono_literals;

namespace {

const memory_map FIRMWARE{&DEFAULT_PART};
constexpr instant T0 = 10s;
constexpr instant BYTE_TIME = 1ms;  // between the bytes of a burst, about 9600 baud

// A run of bytes on the line, `after` past the last byte of the run before (or T0), each byte
// BYTE_TIME after the one before.
struct burst {
    instant after;
    byte_list bytes;
};

struct rule_case {
    const char* name;
    bool complete_before;  // a whole download in a session before: the marker is complete
    std::vector<burst> line;
    byte_list replies;       // this session's, all of them
    const char* started_by;  // "run", "idle", or nullptr: the program does not start
};

void PrintTo(const rule_case& c, std::ostream* os) {
    *os << c.name;
}

// What started the program: the event before the "start", less a marker line between.
const char* starter(const std::vector<std::string>& events) {
    for (std::size_t i = 1; i < events.size(); ++i) {
        if (events[i] != "start")
            continue;
        const std::string& before = events[i - 1] == "marker done" ? events[i - 2] : events[i - 1];
        return before == "run" ? "run" : before == "idle" ? "idle" : "?";
    }
    return nullptr;
}

class SessionRule : public testing::TestWithParam<rule_case> {};

TEST_P(SessionRule, StartsOnlyAWholeProgram) {
    const rule_case& c = GetParam();
    simulated_bootloader chip{fault_settings{}, FIRMWARE};
    if (c.complete_before) {
        feed(chip, byte_list{CMD_SYNC} + block_frame(0x0010, {0x0001}) + byte_list{CMD_RUN});
        chip.new_session();
    }
    answers heard;
    instant at = T0;
    for (const burst& b : c.line) {
        at += b.after;
        for (std::size_t i = 0; i < b.bytes.size(); ++i) {
            if (i > 0)
                at += BYTE_TIME;
            add(heard, chip.feed(b.bytes[i], at));
        }
    }
    add(heard, chip.quiet_until(at + 1min));
    EXPECT_EQ(heard.bytes(), c.replies);
    const char* started = starter(heard.events);
    EXPECT_STREQ(started, c.started_by);
    EXPECT_EQ(chip.tally().sessions_started, (c.complete_before ? 1u : 0u) + (started ? 1u : 0u));
}

// A frame of two words, the second's low byte ED; and one of four whose low bytes are the
// commands E3, EA, E9 and ED, its count byte 08.
const byte_list FRAME_1 = block_frame(0x0010, {0x2800, 0x30ED});
const byte_list FRAME_2 = block_frame(0x0020, {0x00E3, 0x01EA, 0x00E9, 0x3FED});
constexpr std::size_t COUNT_AT = 3;

byte_list with_count(byte_list frame, std::uint8_t count) {
    frame[COUNT_AT] = count;
    return frame;
}

byte_list without_last(const byte_list& frame, std::size_t n = 1) {
    return byte_list(frame.begin(), frame.end() - static_cast<std::ptrdiff_t>(n));
}

byte_list with_bad_checksum(byte_list frame) {
    frame[COUNT_AT + 1] ^= 0x01;
    return frame;
}

const byte_list SYNC = {CMD_SYNC};
const byte_list RUN = {CMD_RUN};
const byte_list EB = {REPLY_SYNC};
const byte_list TAKEN = {REPLY_DATA_OK, REPLY_DONE};
const byte_list STARTS = {REPLY_DONE};
const byte_list F1 = {REFUSE_COUNT};
const byte_list F2 = {REFUSE_CHECKSUM};
const byte_list F5 = {REFUSE_INCOMPLETE};
const byte_list F6 = {REFUSE_SESSION};
// hexpush sends a frame's last byte again only after about 50 s of silence.
constexpr instant RESEND = 50s;

// The four ways in which a stray ED could have reached a half-written chip, each ending on a
// refusal, and the program never started.
INSTANTIATE_TEST_SUITE_P(
    StrayRun, SessionRule,
    testing::Values(
        rule_case{"CleanDownloadStarts",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {1ms, FRAME_2}, {1ms, RUN}},
                  EB + TAKEN + TAKEN + STARTS,
                  "run"},
        // 08 damaged to 09: refused at the count byte, the rest (its ED) drained.
        rule_case{"DamagedCountOddWithRunInTheData",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {1ms, with_count(FRAME_2, 0x09)}, {1s, RUN}},
                  EB + TAKEN + F1 + F6,
                  nullptr},
        // 08 damaged to 06: the frame ends early, its checksum fails, the rest is drained.
        rule_case{"DamagedCountShorterWithRunInTheData",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {1ms, with_count(FRAME_2, 0x06)}, {1s, RUN}},
                  EB + TAKEN + F2 + F6,
                  nullptr},
        // 08 damaged to 0A: the frame waits for bytes that never come and is dropped; the
        // host's resend of its last byte, ED, comes after the idle end.
        rule_case{"DamagedCountLongerThenTheResend",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {1ms, with_count(FRAME_2, 0x0A)}, {RESEND, RUN}},
                  EB + TAKEN + F6,
                  nullptr},
        // The frame's E3 is lost: its bytes are stray, and the ED among them is refused.
        rule_case{"LostWriteCommandWithRunInTheData",
                  false,
                  {{0s, SYNC},
                   {1ms, FRAME_1},
                   {1ms, byte_list(FRAME_1.begin() + 1, FRAME_1.end())},
                   {1s, RUN}},
                  EB + TAKEN + F6 + F6,
                  nullptr},
        rule_case{"BareRunAfterACut",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {1ms, without_last(FRAME_2, 3)}, {100ms, RUN}},
                  EB + TAKEN + F6,
                  nullptr},
        // The frame was whole but its replies were lost: hexpush sends its last byte again.
        rule_case{"ResendAfterLostRepliesAndTheIdleEnd",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {1ms, FRAME_2}, {RESEND, RUN}},
                  EB + TAKEN + TAKEN + F6,
                  nullptr},
        // The same over a complete program: its first frame cleared the marker, so the idle
        // end starts nothing either.
        rule_case{"ResendAfterTheIdleEndOfAChangingDownload",
                  true,
                  {{0s, SYNC}, {1ms, FRAME_1}, {1ms, FRAME_2}, {RESEND, RUN}},
                  EB + TAKEN + TAKEN + F6,
                  nullptr},
        // The frame's last byte, ED, was lost on the line, and comes again after the idle end.
        rule_case{"ResendOfALostLastByteAfterTheIdleEnd",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {1ms, without_last(FRAME_2)}, {RESEND, RUN}},
                  EB + TAKEN + F6,
                  nullptr}),
    case_name());

// What makes a session clean or dirty, and when a run command is accepted.
INSTANTIATE_TEST_SUITE_P(
    Clean, SessionRule,
    testing::Values(
        rule_case{
            "RunWithoutFramesOnAFreshChip", false, {{0s, SYNC}, {1ms, RUN}}, EB + F6, nullptr},
        rule_case{
            "RunWithoutFramesOnACompleteChip", true, {{0s, SYNC}, {1ms, RUN}}, EB + STARTS, "run"},
        rule_case{"StrayByteBeforeTheRun",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {1ms, {0x55}}, {1ms, RUN}},
                  EB + TAKEN + F6,
                  nullptr},
        rule_case{
            "NewSyncMakesACleanSession",
            false,
            {{0s, SYNC}, {1ms, FRAME_1}, {1ms, {0x55}}, {100ms, SYNC}, {1ms, FRAME_1}, {1ms, RUN}},
            EB + TAKEN + EB + TAKEN + STARTS,
            "run"},
        // Before any EA the session is closed: a frame's bytes are stray and ED is refused.
        rule_case{"CommandsInAClosedSessionAreStray",
                  false,
                  {{0s, FRAME_1}, {1ms, RUN}, {100ms, SYNC}, {1ms, FRAME_1}, {1ms, RUN}},
                  F6 + EB + TAKEN + STARTS,
                  "run"},
        rule_case{"ReadRefusalLeavesItClean",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {1ms, read_request_bytes(0x2008, 1)}, {1ms, RUN}},
                  EB + TAKEN + read_reply_bytes(read_request_bytes(0x2008, 1), REFUSE_ADDRESS, {}) +
                      STARTS,
                  "run"},
        rule_case{"ReadBeforeTheRunLeavesItClean",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {1ms, read_request_bytes(0x0010, 1)}, {1ms, RUN}},
                  EB + TAKEN +
                      read_reply_bytes(read_request_bytes(0x0010, 1), REPLY_WORDS, {0x28, 0x00}) +
                      STARTS,
                  "run"}),
    case_name());

// Close-together EA, the F5 owed by a dropped frame, and the drain after a refusal.
INSTANTIATE_TEST_SUITE_P(
    Line, SessionRule,
    testing::Values(
        // The dropped EA leave the session clean.
        rule_case{"SyncsCloseTogetherAnsweredOnce",
                  false,
                  {{0s, SYNC}, {10ms, SYNC}, {30ms, SYNC}, {5ms, FRAME_1}, {1ms, RUN}},
                  EB + TAKEN + STARTS,
                  "run"},
        rule_case{"SyncAfterAGapAnsweredAgain",
                  false,
                  {{0s, SYNC}, {39ms, SYNC}, {40ms, SYNC}},
                  EB + EB,
                  nullptr},
        rule_case{"SyncAfterAnotherByteAnsweredAgain",
                  false,
                  {{0s, SYNC}, {5ms, {0x55}}, {5ms, SYNC}},
                  EB + EB,
                  nullptr},
        rule_case{"CutFrameThenACommandDrawsNoF5",
                  false,
                  {{0s, SYNC}, {1ms, without_last(FRAME_1, 2)}, {1s, FRAME_1}, {1ms, RUN}},
                  EB + TAKEN + F6,
                  nullptr},
        rule_case{"CutFrameThenAByteThatIsNoCommandDrawsF5",
                  false,
                  {{0s, SYNC}, {1ms, without_last(FRAME_1, 2)}, {1s, {0x30}}},
                  EB + F5,
                  nullptr},
        // A cut frame puts no byte before the EB of the next search.
        rule_case{
            "CutFrameThenANewSearch",
            false,
            {{0s, SYNC}, {1ms, without_last(FRAME_1, 2)}, {1s, SYNC}, {1ms, FRAME_1}, {1ms, RUN}},
            EB + EB + TAKEN + STARTS,
            "run"},
        rule_case{
            "RefusalDrainsWhatFollowsClose",
            false,
            {{0s, SYNC}, {1ms, with_bad_checksum(FRAME_1)}, {10ms, FRAME_1}, {FRAME_GAP, FRAME_1}},
            EB + F2 + TAKEN,
            nullptr},
        rule_case{"DrainLastsWhileBytesKeepComing",
                  false,
                  {{0s, SYNC},
                   {1ms, with_bad_checksum(FRAME_1)},
                   {30ms, {0x00}},
                   {30ms, {0x00}},
                   {30ms, FRAME_1},
                   {FRAME_GAP, FRAME_1}},
                  EB + F2 + TAKEN,
                  nullptr}),
    case_name());

// The idle end: IDLE_MS after the last byte the session closes, and a complete program starts.
INSTANTIATE_TEST_SUITE_P(
    Idle, SessionRule,
    testing::Values(
        rule_case{"RunJustBeforeTheIdleEnd",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {DEFAULT_IDLE - 1ns, RUN}},
                  EB + TAKEN + STARTS,
                  "run"},
        rule_case{"RunAtTheIdleEnd",
                  false,
                  {{0s, SYNC}, {1ms, FRAME_1}, {DEFAULT_IDLE, RUN}},
                  EB + TAKEN + F6,
                  nullptr},
        rule_case{"StraySyncAtBootStartsACompleteProgram", true, {{0s, SYNC}}, EB, "idle"},
        rule_case{"StrayByteAtBootStartsACompleteProgram", true, {{0s, {0x00}}}, {}, "idle"},
        // A session that changed a complete program cleared its marker: nothing starts.
        rule_case{"IdleEndAfterAChangeStartsNothing",
                  true,
                  {{0s, SYNC}, {1ms, FRAME_1}},
                  EB + TAKEN,
                  nullptr}),
    case_name());

// The idle end comes IDLE_MS after the last byte or the last reply, whichever is later, and at
// the instant it is due however late the quiet line is told of.
TEST(SessionIdle, EndsAtItsInstantAndStartsTheProgramThere) {
    fault_settings faults;
    faults.write_time = 2ms;  // per word: the frame's E4 comes 2 ms after its last byte
    simulated_bootloader chip{faults, FIRMWARE, 500ms};
    feed(chip, byte_list{CMD_SYNC} + FRAME_1 + RUN, T0);
    chip.new_session();
    feed(chip, SYNC, T0 + 1s);
    EXPECT_EQ(chip.deadline(), std::optional<instant>(T0 + 1s + 500ms));
    EXPECT_TRUE(chip.quiet_until(T0 + 1s + 500ms - 1ns).events.empty());
    const step_result started = chip.quiet_until(T0 + 5s);
    EXPECT_EQ(started.events, (std::vector<std::string>{"idle", "start"}));
    EXPECT_EQ(chip.deadline(), std::nullopt);
    EXPECT_EQ(feed(chip, SYNC, T0 + 6s).events, std::vector<std::string>{"ignore EA"});

    simulated_bootloader writing{faults, FIRMWARE, 500ms};
    feed(writing, SYNC + FRAME_1, T0);
    EXPECT_EQ(writing.deadline(), std::optional<instant>(T0 + 4ms + 500ms))
        << "counted from the E4, after the two words' write";
}

}  // namespace
