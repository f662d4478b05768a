// The bootloader's state machine fed byte by byte, without a line: what it answers, what it
// writes, and how each fault option bends that.
#include "simulators/bootloader/bootloader.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "feeding.h"
#include "frames.h"
#include "held_words.h"
#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/text.h"
#include "tests/support/case_names.h"

using namespace target;
using namespace std::chrono_literals;

namespace {

std::vector<std::uint32_t> written(const simulated_bootloader& chip) {
    std::vector<std::uint32_t> addresses;
    for (const auto& [address, cell] : chip.memory().cells())
        addresses.push_back(address);
    return addresses;
}

const byte_list SYNC_COMMAND = {CMD_SYNC};
const byte_list RUN_COMMAND = {CMD_RUN};
const byte_list BLOCK_1 = block_frame(0x0000, {0x3FFF, 0x0000});
const byte_list BLOCK_2 = block_frame(0x0002, {0x1234, 0x00ED});
const byte_list SESSION = SYNC_COMMAND + BLOCK_1 + BLOCK_2 + RUN_COMMAND;

}  // namespace

TEST(BootloaderSession, AnswersSyncBlocksAndRunAndWritesTheWords) {
    simulated_bootloader chip{fault_settings{}};
    EXPECT_EQ(feed(chip, SESSION).bytes(), (byte_list{REPLY_SYNC, REPLY_DATA_OK, REPLY_DONE,
                                                      REPLY_DATA_OK, REPLY_DONE, REPLY_DONE}));
    EXPECT_EQ(held(chip), (word_map{{0, 0x3FFF}, {1, 0x0000}, {2, 0x1234}, {3, 0x00ED}}));
    EXPECT_EQ(chip.tally().sessions_started, 1u);
}

TEST(BootloaderSession, LogsEachFrameWithItsWordsAndWhatWasWritten) {
    simulated_bootloader chip{fault_settings{}};
    const answers heard = feed(chip, SYNC_COMMAND + BLOCK_2);
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"sync", "frame 0002 04 33 1234 00ED", "write 0002 0003"}));
}

TEST(BootloaderSession, HearsNothingOnceTheProgramRuns) {
    simulated_bootloader chip{fault_settings{}};
    feed(chip, SESSION);
    const byte_list after = SYNC_COMMAND + BLOCK_1;
    EXPECT_TRUE(feed(chip, after).replies.empty());
    EXPECT_EQ(chip.tally().bytes_ignored, after.size());
    EXPECT_EQ(chip.memory().cells().size(), 4u);
}

TEST(BootloaderSession, TakesCommandBytesInsideAFrameAsData) {
    simulated_bootloader chip{fault_settings{}};
    const byte_list frame = block_frame(0x00EA, {0x00E3, 0x00ED, 0x00EA});
    EXPECT_EQ(feed(chip, SYNC_COMMAND + frame).bytes(),
              (byte_list{REPLY_SYNC, REPLY_DATA_OK, REPLY_DONE}));
    EXPECT_EQ(written(chip), (std::vector<std::uint32_t>{0xEA, 0xEB, 0xEC}));
    EXPECT_EQ(chip.memory().cells().at(0xEB).value, 0x00ED);
}

TEST(BootloaderSession, ANewSessionSearchesAgainCountsBlocksAfreshAndKeepsMemory) {
    fault_settings faults;
    faults.duplicate_reply = 1;
    simulated_bootloader chip{faults};
    const byte_list answered = {REPLY_SYNC, REPLY_DATA_OK, REPLY_DATA_OK, REPLY_DONE, REPLY_DONE};
    EXPECT_EQ(feed(chip, SYNC_COMMAND + BLOCK_1 + RUN_COMMAND).bytes(), answered);
    chip.new_session();
    EXPECT_EQ(feed(chip, SYNC_COMMAND + BLOCK_2 + RUN_COMMAND).bytes(), answered);
    EXPECT_EQ(written(chip), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(chip.tally().sessions_started, 2u);
}

struct search_case {
    const char* name;
    fault_settings faults;
    byte_list sent;
    byte_list replies;
};

void PrintTo(const search_case& c, std::ostream* os) {
    *os << c.name;
}

class BootloaderSearch : public testing::TestWithParam<search_case> {};

TEST_P(BootloaderSearch, AnswersTheSyncAsTold) {
    simulated_bootloader chip{GetParam().faults};
    EXPECT_EQ(feed(chip, GetParam().sent).bytes(), GetParam().replies);
}

fault_settings ignoring(unsigned syncs) {
    fault_settings f;
    f.ignore_syncs = syncs;
    return f;
}

fault_settings every_sync() {
    fault_settings f;
    f.answer_every_sync = true;
    return f;
}

fault_settings noisy(unsigned bytes) {
    fault_settings f;
    f.noise = bytes;
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BootloaderSearch,
    testing::Values(
        search_case{
            "OtherBytesFirst", {}, {0x00, CMD_WRITE, CMD_RUN, REPLY_DONE, CMD_SYNC}, {REPLY_SYNC}},
        search_case{"SecondSyncIgnored", {}, {CMD_SYNC, CMD_SYNC}, {REPLY_SYNC}},
        search_case{
            "EverySyncAnswered", every_sync(), {CMD_SYNC, CMD_SYNC}, {REPLY_SYNC, REPLY_SYNC}},
        search_case{"TwoSyncsIgnored", ignoring(2), {CMD_SYNC, CMD_SYNC}, {}},
        search_case{"ThirdSyncAnswered", ignoring(2), {CMD_SYNC, CMD_SYNC, CMD_SYNC}, {REPLY_SYNC}},
        search_case{
            "NoiseFirst", noisy(3), {CMD_SYNC}, {NOISE_BYTE, NOISE_BYTE, NOISE_BYTE, REPLY_SYNC}}),
    case_name());

struct frame_case {
    const char* name;
    byte_list frame;
    byte_list replies;  // to the frame, then to a good block 2
};

void PrintTo(const frame_case& c, std::ostream* os) {
    *os << c.name;
}

class BootloaderFrames : public testing::TestWithParam<frame_case> {};

TEST_P(BootloaderFrames, RefusesOrTakesTheFrameAndStaysInStep) {
    simulated_bootloader chip{fault_settings{}};
    EXPECT_EQ(feed(chip, SYNC_COMMAND + GetParam().frame + BLOCK_2).bytes(),
              byte_list{REPLY_SYNC} + GetParam().replies);
    const bool taken = GetParam().replies.front() == REPLY_DATA_OK;
    EXPECT_EQ(chip.memory().cells().count(0x0100), taken ? 1u : 0u);
    EXPECT_EQ(chip.memory().cells().count(0x0002), 1u);
}

byte_list with_checksum_off(byte_list frame) {
    frame[4] = static_cast<std::uint8_t>(frame[4] + 1);
    return frame;
}

byte_list with_count(std::uint8_t count) {
    byte_list frame = {CMD_WRITE, 0x01, 0x00, count, 0};
    for (unsigned i = 0; i < count; ++i)
        frame.push_back(0x01);
    frame[4] = count;
    return frame;
}

const byte_list COUNT_REFUSED = {REFUSE_COUNT, REPLY_DATA_OK, REPLY_DONE};

INSTANTIATE_TEST_SUITE_P(
    Cases, BootloaderFrames,
    testing::Values(frame_case{"ChecksumWrong",
                               with_checksum_off(block_frame(0x0100, {0x0001})),
                               {REFUSE_CHECKSUM, REPLY_DATA_OK, REPLY_DONE}},
                    frame_case{"CountZero", with_count(0), COUNT_REFUSED},
                    frame_case{"CountOdd", with_count(3), COUNT_REFUSED},
                    frame_case{"CountAbove32", with_count(34), COUNT_REFUSED},
                    frame_case{"Count32",
                               block_frame(0x0100, std::vector<std::uint16_t>(16, 0x2800)),
                               {REPLY_DATA_OK, REPLY_DONE, REPLY_DATA_OK, REPLY_DONE}}),
    case_name());

// The frame's length is unknown after a wrong count: the refusal comes at once, and what follows
// is taken as between frames, a command byte as a command.
TEST(BootloaderCount, AWrongCountIsRefusedAtOnceAndTheNextBytesAreCommands) {
    simulated_bootloader chip{fault_settings{}};
    EXPECT_EQ(feed(chip, SYNC_COMMAND + byte_list{CMD_WRITE, 0x01, 0x00, 0x05}).bytes(),
              (byte_list{REPLY_SYNC, REFUSE_COUNT}));
    EXPECT_EQ(feed(chip, block_frame(0x0100, {0x0ABC})).bytes(),
              (byte_list{REPLY_DATA_OK, REPLY_DONE}));
    EXPECT_EQ(written(chip), std::vector<std::uint32_t>{0x0100});
    EXPECT_EQ(feed(chip, byte_list{CMD_WRITE, 0x00, 0x00, 0x01, 0x00} + RUN_COMMAND).bytes(),
              (byte_list{REFUSE_COUNT, REPLY_DONE}));
    EXPECT_EQ(chip.tally().sessions_started, 1u);
    EXPECT_EQ(chip.tally().blocks_refused, 2u);
}

struct fault_case {
    const char* name;
    fault_settings faults;
    byte_list replies;  // to SESSION
    std::vector<std::uint32_t> written;
    bool started;
};

void PrintTo(const fault_case& c, std::ostream* os) {
    *os << c.name;
}

class BootloaderFaults : public testing::TestWithParam<fault_case> {};

TEST_P(BootloaderFaults, BendsTheSessionAsTold) {
    simulated_bootloader chip{GetParam().faults};
    EXPECT_EQ(feed(chip, SESSION).bytes(), GetParam().replies);
    EXPECT_EQ(written(chip), GetParam().written);
    EXPECT_EQ(chip.tally().sessions_started, GetParam().started ? 1u : 0u);
}

fault_settings first_reply(unsigned block, std::uint8_t byte) {
    fault_settings f;
    f.first_reply = {block, byte};
    return f;
}

fault_settings second_reply(unsigned block, std::uint8_t byte) {
    fault_settings f;
    f.second_reply = {block, byte};
    return f;
}

fault_settings run_reply(std::uint8_t byte) {
    fault_settings f;
    f.run_reply = byte;
    return f;
}

fault_settings on_block(unsigned fault_settings::*field, unsigned block) {
    fault_settings f;
    f.*field = block;
    return f;
}

const std::vector<std::uint32_t> BLOCK_1_WORDS = {0, 1};
const std::vector<std::uint32_t> BLOCK_2_WORDS = {2, 3};
const std::vector<std::uint32_t> ALL_WORDS = {0, 1, 2, 3};

INSTANTIATE_TEST_SUITE_P(
    Cases, BootloaderFaults,
    testing::Values(fault_case{"FirstReply",
                               first_reply(2, REPLY_DONE),
                               {REPLY_SYNC, REPLY_DATA_OK, REPLY_DONE, REPLY_DONE, REPLY_DONE},
                               BLOCK_1_WORDS,
                               true},
                    fault_case{"SecondReply",
                               second_reply(1, REPLY_DATA_OK),
                               {REPLY_SYNC, REPLY_DATA_OK, REPLY_DATA_OK, REPLY_DATA_OK, REPLY_DONE,
                                REPLY_DONE},
                               BLOCK_2_WORDS,
                               true},
                    fault_case{"DuplicateReply",
                               on_block(&fault_settings::duplicate_reply, 1),
                               {REPLY_SYNC, REPLY_DATA_OK, REPLY_DATA_OK, REPLY_DONE, REPLY_DATA_OK,
                                REPLY_DONE, REPLY_DONE},
                               ALL_WORDS,
                               true},
                    fault_case{"RunReply",
                               run_reply(REPLY_DATA_OK),
                               {REPLY_SYNC, REPLY_DATA_OK, REPLY_DONE, REPLY_DATA_OK, REPLY_DONE,
                                REPLY_DATA_OK},
                               ALL_WORDS,
                               false},
                    fault_case{"SilentFrom2",
                               on_block(&fault_settings::silent_from, 2),
                               {REPLY_SYNC, REPLY_DATA_OK, REPLY_DONE},
                               BLOCK_1_WORDS,
                               false},
                    fault_case{"Corrupt2",
                               on_block(&fault_settings::corrupt, 2),
                               {REPLY_SYNC, REPLY_DATA_OK, REPLY_DONE, REFUSE_CHECKSUM, REPLY_DONE},
                               BLOCK_1_WORDS,
                               true}),
    case_name());

TEST(BootloaderDrop, FrameWaitsForTheRetransmittedLastByte) {
    simulated_bootloader chip{on_block(&fault_settings::drop, 1)};
    EXPECT_EQ(feed(chip, SYNC_COMMAND + BLOCK_1).bytes(), byte_list{REPLY_SYNC});
    EXPECT_TRUE(chip.memory().cells().empty());
    EXPECT_EQ(feed(chip, {BLOCK_1.back()}).bytes(), (byte_list{REPLY_DATA_OK, REPLY_DONE}));
    EXPECT_EQ(written(chip), BLOCK_1_WORDS);
}

struct hangup_case {
    const char* name;
    hangup_point when;
    byte_list replies;  // before the hang-up
    std::vector<std::uint32_t> written;
};

void PrintTo(const hangup_case& c, std::ostream* os) {
    *os << c.name;
}

class BootloaderHangup : public testing::TestWithParam<hangup_case> {};

TEST_P(BootloaderHangup, HangsUpBeforeReplying) {
    fault_settings faults;
    faults.hangup = GetParam().when;
    faults.hangup_block = 2;
    simulated_bootloader chip{faults};
    const answers heard = feed(chip, SESSION);
    EXPECT_TRUE(heard.hung_up);
    EXPECT_EQ(heard.bytes(), GetParam().replies);
    EXPECT_EQ(written(chip), GetParam().written);
    EXPECT_EQ(chip.tally().sessions_started, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BootloaderHangup,
                         testing::Values(hangup_case{"Search", hangup_point::search, {}, {}},
                                         hangup_case{"Block2",
                                                     hangup_point::block,
                                                     {REPLY_SYNC, REPLY_DATA_OK, REPLY_DONE},
                                                     BLOCK_1_WORDS},
                                         hangup_case{"Run",
                                                     hangup_point::run,
                                                     {REPLY_SYNC, REPLY_DATA_OK, REPLY_DONE,
                                                      REPLY_DATA_OK, REPLY_DONE},
                                                     ALL_WORDS}),
                         case_name());

struct timing_case {
    const char* name;
    fault_settings faults;
    std::vector<instant> delays;  // of EB, E7 and E4, from the instant their cause was taken
};

void PrintTo(const timing_case& c, std::ostream* os) {
    *os << c.name;
}

class BootloaderTiming : public testing::TestWithParam<timing_case> {};

TEST_P(BootloaderTiming, SchedulesRepliesAfterTheirCause) {
    simulated_bootloader chip{GetParam().faults};
    const instant t = 5s;
    std::vector<instant> delays;
    for (const due_reply& r : feed(chip, SYNC_COMMAND + BLOCK_1, t).replies)
        delays.push_back(r.due - t);
    EXPECT_EQ(delays, GetParam().delays);
}

fault_settings delayed(std::chrono::milliseconds reply, std::chrono::milliseconds sync,
                       std::chrono::microseconds write) {
    fault_settings f;
    f.reply_delay = reply;
    f.sync_delay = sync;
    f.write_time = write;
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BootloaderTiming,
    testing::Values(timing_case{"NoDelay", {}, {0ms, 0ms, 0ms}},
                    timing_case{"ReplyDelay", delayed(30ms, 0ms, 0us), {30ms, 30ms, 30ms}},
                    timing_case{"SyncDelay", delayed(0ms, 200ms, 0us), {200ms, 0ms, 0ms}},
                    timing_case{"WriteTimePerWord", delayed(0ms, 0ms, 500us), {0ms, 0ms, 1ms}},
                    timing_case{"AllTogether", delayed(5ms, 100ms, 250us), {105ms, 5ms, 5500us}}),
    case_name());

// --echo and --garble: no bootloader runs; every byte of a whole session is answered by the fault
// alone, one byte to a byte at once, and nothing is written or started.
struct replaced_case {
    const char* name;
    fault_settings faults;
    const char* event;
    byte_list replies;  // to SESSION
};

void PrintTo(const replaced_case& c, std::ostream* os) {
    *os << c.name;
}

fault_settings instead(bool fault_settings::*field) {
    fault_settings f;
    f.*field = true;
    return f;
}

// The garble run from its start, as many bytes as count.
byte_list garbled(std::size_t count) {
    byte_list bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(GARBLE_BYTES[i % std::size(GARBLE_BYTES)]);
    return bytes;
}

class BootloaderReplaced : public testing::TestWithParam<replaced_case> {};

TEST_P(BootloaderReplaced, AnswersEveryByteAndActsOnNone) {
    const replaced_case& c = GetParam();
    simulated_bootloader chip{c.faults};
    const instant t = 5s;
    const answers heard = feed(chip, SESSION, t);
    EXPECT_EQ(heard.bytes(), c.replies);
    for (const due_reply& r : heard.replies)
        EXPECT_EQ(r.due, t);
    EXPECT_EQ(heard.events, std::vector<std::string>(SESSION.size(), c.event));
    EXPECT_TRUE(chip.memory().cells().empty());
    EXPECT_EQ(chip.tally().blocks, 0u);
    EXPECT_EQ(chip.tally().bytes_ignored, SESSION.size());
    EXPECT_EQ(chip.tally().sessions_started, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BootloaderReplaced,
                         testing::Values(replaced_case{"Echo", instead(&fault_settings::echo),
                                                       "fault echo", SESSION},
                                         replaced_case{"Garble", instead(&fault_settings::garble),
                                                       "fault garble", garbled(SESSION.size())}),
                         case_name());

// The garble run holds no byte that the host could take for an answer or a refusal, and each
// session starts it afresh, so that what the host hears is known.
TEST(BootloaderGarble, HoldsNoProtocolByteAndStartsAgainInEachSession) {
    for (std::uint8_t b : GARBLE_BYTES) {
        for (std::uint8_t code : byte_list{CMD_SYNC, REPLY_SYNC, CMD_WRITE, REPLY_DATA_OK,
                                           REPLY_DONE, CMD_RUN, REFUSE_COUNT, REFUSE_CHECKSUM,
                                           REFUSE_ADDRESS, REFUSE_INCOMPLETE, NOISE_BYTE})
            EXPECT_NE(b, code) << hex(b, 2);
    }
    simulated_bootloader chip{instead(&fault_settings::garble)};
    EXPECT_EQ(feed(chip, byte_list(20, CMD_SYNC)).bytes(), garbled(20));
    chip.new_session();
    EXPECT_EQ(feed(chip, SYNC_COMMAND).bytes(), garbled(1));
}
