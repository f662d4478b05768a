// The read command within a session: a read between frames leaves the download as it would be
// without it, the fault options damage the read replies they name and no others, a bootloader
// without the command takes the request's bytes as any bytes between frames (under the
// firmware's map: stray bytes, which leave the session unclean), and with the firmware's map a
// request cut short is dropped in silence and the next byte that is no command refused with F5
// alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "feeding.h"
#include "frames.h"
#include "held_words.h"
#include "read_replies.h"
#include "simulators/bootloader/bootloader.h"
#include "simulators/bootloader/codes.h"
#include "tests/support/case_names.h"

using namespace target;
using namespace std::chrono_literals;

namespace {

const memory_map FIRMWARE{&DEFAULT_PART};
const byte_list SYNC = {CMD_SYNC};
const byte_list RUN = {CMD_RUN};
const byte_list BLOCK_1 = block_frame(0x0000, {0x2805, 0x3001, 0x0123, 0x0456, 0x0789});
const byte_list BLOCK_2 = block_frame(0x0010, {0x1234});
const byte_list READ_0 = read_request_bytes(0x0000, 2);
const byte_list ANSWERED = {REPLY_DATA_OK, REPLY_DONE};

// Everything but the read's own log line and its reply.
std::vector<std::string> without_read(std::vector<std::string> events) {
    const auto read = [](const std::string& e) { return e.compare(0, 5, "read ") == 0; };
    events.erase(std::remove_if(events.begin(), events.end(), read), events.end());
    return events;
}

TEST(ReadSession, AReadBetweenFramesChangesNothing) {
    simulated_bootloader plain{fault_settings{}, FIRMWARE};
    simulated_bootloader reading{fault_settings{}, FIRMWARE};
    const answers without = feed(plain, SYNC + BLOCK_1 + BLOCK_2 + RUN);
    const answers with = feed(reading, SYNC + READ_0 + BLOCK_1 + READ_0 + BLOCK_2 + READ_0 + RUN);
    EXPECT_EQ(with.bytes(),
              byte_list{REPLY_SYNC} +
                  read_reply_bytes(READ_0, REPLY_WORDS, word_bytes({0x3FFF, 0x3FFF})) + ANSWERED +
                  read_reply_bytes(READ_0, REPLY_WORDS, word_bytes({0x2805, 0x3001})) + ANSWERED +
                  read_reply_bytes(READ_0, REPLY_WORDS, word_bytes({0x2805, 0x3001})) +
                  byte_list{REPLY_DONE});
    EXPECT_EQ(without_read(with.events), without.events);
    EXPECT_EQ(held(reading), held(plain));
    EXPECT_EQ(reading.tally().blocks, plain.tally().blocks);
    EXPECT_EQ(reading.tally().sessions_started, 1u);
    EXPECT_EQ(reading.tally().reads, 3u);
}

// A chip whose download is done: a read in the next session, before any frame, leaves the
// marker done, and the program starts again.
TEST(ReadSession, AReadBeforeAnyFrameLeavesTheMarkerDone) {
    simulated_bootloader chip{fault_settings{}, FIRMWARE};
    feed(chip, SYNC + BLOCK_1 + RUN);
    const word_map done = held(chip);
    chip.new_session();
    const answers h = feed(chip, SYNC + READ_0 + RUN);
    EXPECT_EQ(h.events, (std::vector<std::string>{"sync", "read 0000 02", "run", "start"}));
    EXPECT_EQ(held(chip), done);
    EXPECT_EQ(chip.tally().sessions_started, 2u);
}

// Three reads in a session, and one in the next: which replies come damaged.
enum class damage { none, corrupt, cut };

struct fault_case {
    const char* name;
    fault_settings faults;
    std::vector<damage> replies;  // the three of the first session, then the next's
};

void PrintTo(const fault_case& c, std::ostream* os) {
    *os << c.name;
}

class ReadFaults : public testing::TestWithParam<fault_case> {};

TEST_P(ReadFaults, DamagesTheRepliesItNames) {
    simulated_bootloader chip{GetParam().faults};
    const byte_list good = read_reply_bytes(READ_0, REPLY_WORDS, word_bytes({0x2805, 0x3001}));
    byte_list corrupted = good;
    corrupted[1] ^= 0x01;  // the first data byte; the check stays that of the words sent
    const byte_list cut(good.begin(), good.begin() + 3);  // E8 and half of the four data bytes

    std::vector<byte_list> heard_replies;
    feed(chip, SYNC + BLOCK_1);
    for (int i = 0; i < 3; ++i)
        heard_replies.push_back(feed(chip, READ_0).bytes());
    chip.new_session();
    feed(chip, SYNC);
    heard_replies.push_back(feed(chip, READ_0).bytes());

    std::vector<byte_list> want;
    for (damage d : GetParam().replies)
        want.push_back(d == damage::none ? good : d == damage::corrupt ? corrupted : cut);
    EXPECT_EQ(heard_replies, want);
    EXPECT_EQ(held(chip).size(), 5u) << "a damaged reply writes nothing";
}

fault_settings on_reply(unsigned fault_settings::*field, unsigned reply) {
    fault_settings f;
    f.*field = reply;
    return f;
}

constexpr damage OK = damage::none;
constexpr damage CORRUPT = damage::corrupt;
constexpr damage CUT = damage::cut;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFaults,
    testing::Values(
        fault_case{"None", {}, {OK, OK, OK, OK}},
        fault_case{
            "CorruptRead2", on_reply(&fault_settings::corrupt_read, 2), {OK, CORRUPT, OK, OK}},
        fault_case{"CorruptRead1EachSession",
                   on_reply(&fault_settings::corrupt_read, 1),
                   {CORRUPT, OK, OK, CORRUPT}},
        fault_case{"CorruptReadsFrom2",
                   on_reply(&fault_settings::corrupt_reads_from, 2),
                   {OK, CORRUPT, CORRUPT, OK}},
        fault_case{"CutRead3", on_reply(&fault_settings::cut_read, 3), {OK, OK, CUT, OK}}),
    case_name());

// A reply without words has no data byte to damage; cut, it is its first byte alone.
TEST(ReadFaultsOnARefusal, LeaveItWholeOrCutItToItsFirstByte) {
    const byte_list refused = read_request_bytes(0x2008, 1);
    simulated_bootloader corrupting{on_reply(&fault_settings::corrupt_reads_from, 1)};
    feed(corrupting, SYNC);
    EXPECT_EQ(feed(corrupting, refused).bytes(), read_reply_bytes(refused, REFUSE_ADDRESS, {}));
    simulated_bootloader cutting{on_reply(&fault_settings::cut_read, 1)};
    feed(cutting, SYNC);
    EXPECT_EQ(feed(cutting, refused).bytes(), byte_list{REFUSE_ADDRESS});
}

// The reply delay holds a read reply back as any reply.
TEST(ReadSession, TheReplyDelayHoldsEveryByteBack) {
    fault_settings faults;
    faults.reply_delay = 30ms;
    simulated_bootloader chip{faults};
    feed(chip, SYNC, 1s);
    const answers h = feed(chip, READ_0, 2s);
    ASSERT_EQ(h.replies.size(), 7u);
    for (const due_reply& r : h.replies)
        EXPECT_EQ(r.due, 2s + 30ms);
}

// An older bootloader: the request is bytes between frames. Its address low byte ED starts the
// program; otherwise the run command after it does.
TEST(ReadSessionWithoutTheCommand, IgnoresTheRequestAndStillRuns) {
    fault_settings faults;
    faults.no_read_command = true;
    simulated_bootloader chip{faults};
    feed(chip, SYNC + BLOCK_1);
    const answers request = feed(chip, READ_0);
    EXPECT_TRUE(request.replies.empty());
    EXPECT_EQ(request.events,
              (std::vector<std::string>{"ignore E9", "ignore 00", "ignore 00", "ignore 02"}));
    EXPECT_EQ(chip.deadline(), std::nullopt) << "no request under way";
    EXPECT_EQ(feed(chip, BLOCK_2).bytes(), ANSWERED);
    EXPECT_EQ(feed(chip, RUN).bytes(), byte_list{REPLY_DONE});
    EXPECT_EQ(chip.tally().sessions_started, 1u);
    EXPECT_EQ(chip.tally().reads, 0u);

    simulated_bootloader old{faults};
    feed(old, SYNC);
    EXPECT_EQ(feed(old, read_request_bytes(0x00ED, 1)).bytes(), byte_list{REPLY_DONE});
    EXPECT_EQ(old.tally().sessions_started, 1u);
}

// The firmware built without the read command: E9 is no command, so the request is four stray
// bytes. An ED among them is refused, as is the run command after them, until a new sync opens
// a clean session.
TEST(ReadSessionWithoutTheCommand, UnderTheFirmwareMapTheRequestIsStray) {
    fault_settings faults;
    faults.no_read_command = true;
    simulated_bootloader chip{faults, FIRMWARE};
    feed(chip, SYNC + BLOCK_1);
    const answers request = feed(chip, READ_0);
    EXPECT_TRUE(request.replies.empty());
    EXPECT_EQ(request.events,
              (std::vector<std::string>{"stray E9", "stray 00", "stray 00", "stray 02"}));
    EXPECT_EQ(feed(chip, BLOCK_2).bytes(), ANSWERED);
    EXPECT_EQ(feed(chip, RUN).bytes(), byte_list{REFUSE_SESSION});
    EXPECT_EQ(feed(chip, read_request_bytes(0x00ED, 1), 1s).bytes(), byte_list{REFUSE_SESSION});
    EXPECT_EQ(feed(chip, SYNC + BLOCK_2 + RUN, 2s).bytes(),
              byte_list{REPLY_SYNC} + ANSWERED + byte_list{REPLY_DONE});
    EXPECT_EQ(chip.tally().sessions_started, 1u);
    EXPECT_EQ(chip.tally().reads, 0u);
}

// With the firmware's map a request whose next byte is FRAME_GAP late is dropped in silence when
// the gap ends; a byte that is no command then draws F5 alone, and after the drain the next
// request is answered. On the whole chip the request waits.
TEST(ReadSessionCutShort, IsRefusedWithF5AloneUnderTheFirmwareMap) {
    const instant t0 = 3s;
    simulated_bootloader chip{fault_settings{}, FIRMWARE};
    feed(chip, SYNC, t0);
    feed(chip, byte_list(READ_0.begin(), READ_0.begin() + 2), t0);
    EXPECT_EQ(chip.deadline(), std::optional<instant>(t0 + FRAME_GAP));
    EXPECT_TRUE(chip.quiet_until(t0 + FRAME_GAP - 1ns).events.empty());
    const step_result dropped = chip.quiet_until(t0 + FRAME_GAP);
    EXPECT_TRUE(dropped.replies.empty());
    EXPECT_EQ(dropped.events, std::vector<std::string>{"drop incomplete 1"});
    EXPECT_EQ(chip.tally().blocks_refused, 0u) << "a read request is no block";
    const answers refused = feed(chip, byte_list(READ_0.begin() + 2, READ_0.end()), t0 + 1s);
    EXPECT_EQ(refused.bytes(), byte_list{REFUSE_INCOMPLETE});
    EXPECT_EQ(refused.events, (std::vector<std::string>{"refuse incomplete", "drain 02"}));
    EXPECT_EQ(feed(chip, READ_0, t0 + 2s).bytes(),
              read_reply_bytes(READ_0, REPLY_WORDS, word_bytes({0x3FFF, 0x3FFF})));

    simulated_bootloader whole{fault_settings{}};
    feed(whole, SYNC, t0);
    feed(whole, byte_list(READ_0.begin(), READ_0.begin() + 2), t0);
    EXPECT_EQ(whole.deadline(), std::nullopt);
    EXPECT_EQ(feed(whole, byte_list(READ_0.begin() + 2, READ_0.end()), t0 + 5s).bytes(),
              read_reply_bytes(READ_0, REPLY_WORDS, word_bytes({0x3FFF, 0x3FFF})));
}

// A request cut short and then a command: no F5, and the command is taken as usual.
TEST(ReadSessionCutShort, TakesTheCommandThatComesNext) {
    const instant t0 = 3s;
    simulated_bootloader chip{fault_settings{}, FIRMWARE};
    feed(chip, SYNC, t0);
    feed(chip, byte_list(READ_0.begin(), READ_0.begin() + 3), t0);
    EXPECT_EQ(feed(chip, READ_0, t0 + 1s).bytes(),
              read_reply_bytes(READ_0, REPLY_WORDS, word_bytes({0x3FFF, 0x3FFF})));
}

}  // namespace
