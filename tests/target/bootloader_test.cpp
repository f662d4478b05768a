// The bootloader's state machine fed byte by byte, without a line: what it answers, what it
// writes, and how each fault option bends that.
#include "simulators/target/bootloader.h"

#include <gtest/gtest.h>

#include <string>

#include "frames.h"
#include "simulators/target/codes.h"

using namespace target;
using namespace std::chrono_literals;

namespace {

struct Heard {
    std::vector<Reply> replies;
    std::vector<std::string> events;
    bool hung_up = false;

    Bytes bytes() const {
        Bytes b;
        for (const Reply& r : replies)
            b.push_back(r.byte);
        return b;
    }
};

// Feeds bytes one by one, all taken at instant at; stops at a hang-up, as the line would.
Heard feed(Bootloader& chip, const Bytes& bytes, Instant at = Instant{0}) {
    Heard heard;
    for (std::uint8_t b : bytes) {
        const Step step = chip.feed(b, at);
        heard.replies.insert(heard.replies.end(), step.replies.begin(), step.replies.end());
        heard.events.insert(heard.events.end(), step.events.begin(), step.events.end());
        if (step.hang_up) {
            heard.hung_up = true;
            break;
        }
    }
    return heard;
}

std::vector<std::uint32_t> written(const Bootloader& chip) {
    std::vector<std::uint32_t> addresses;
    for (const auto& [address, cell] : chip.memory().cells())
        addresses.push_back(address);
    return addresses;
}

const Bytes kSyncByte = {kSync};
const Bytes kRunByte = {kRun};
const Bytes kBlock1 = block_frame(0x0000, {0x3FFF, 0x0000});
const Bytes kBlock2 = block_frame(0x0002, {0x1234, 0x00ED});
const Bytes kSession = kSyncByte + kBlock1 + kBlock2 + kRunByte;

}  // namespace

TEST(BootloaderSession, AnswersSyncBlocksAndRunAndWritesTheWords) {
    Bootloader chip{Faults{}};
    EXPECT_EQ(feed(chip, kSession).bytes(),
              (Bytes{kSyncReply, kDataOk, kDone, kDataOk, kDone, kDone}));
    std::map<std::uint32_t, std::uint16_t> values;
    for (const auto& [address, cell] : chip.memory().cells())
        values[address] = cell.value;
    EXPECT_EQ(values, (std::map<std::uint32_t, std::uint16_t>{
                          {0, 0x3FFF}, {1, 0x0000}, {2, 0x1234}, {3, 0x00ED}}));
    EXPECT_EQ(chip.tally().sessions_started, 1u);
}

TEST(BootloaderSession, LogsEachFrameWithItsWordsAndWhatWasWritten) {
    Bootloader chip{Faults{}};
    const Heard heard = feed(chip, kSyncByte + kBlock2);
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"sync", "frame 0002 04 33 1234 00ED", "write 0002 0003"}));
}

TEST(BootloaderSession, HearsNothingOnceTheProgramRuns) {
    Bootloader chip{Faults{}};
    feed(chip, kSession);
    const Bytes after = kSyncByte + kBlock1;
    EXPECT_TRUE(feed(chip, after).replies.empty());
    EXPECT_EQ(chip.tally().bytes_ignored, after.size());
    EXPECT_EQ(chip.memory().cells().size(), 4u);
}

TEST(BootloaderSession, TakesCommandBytesInsideAFrameAsData) {
    Bootloader chip{Faults{}};
    const Bytes frame = block_frame(0x00EA, {0x00E3, 0x00ED, 0x00EA});
    EXPECT_EQ(feed(chip, kSyncByte + frame).bytes(), (Bytes{kSyncReply, kDataOk, kDone}));
    EXPECT_EQ(written(chip), (std::vector<std::uint32_t>{0xEA, 0xEB, 0xEC}));
    EXPECT_EQ(chip.memory().cells().at(0xEB).value, 0x00ED);
}

TEST(BootloaderSession, ANewSessionSearchesAgainCountsBlocksAfreshAndKeepsMemory) {
    Faults faults;
    faults.duplicate_reply = 1;
    Bootloader chip{faults};
    const Bytes answered = {kSyncReply, kDataOk, kDataOk, kDone, kDone};
    EXPECT_EQ(feed(chip, kSyncByte + kBlock1 + kRunByte).bytes(), answered);
    chip.new_session();
    EXPECT_EQ(feed(chip, kSyncByte + kBlock2 + kRunByte).bytes(), answered);
    EXPECT_EQ(written(chip), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(chip.tally().sessions_started, 2u);
}

struct SearchCase {
    const char* name;
    Faults faults;
    Bytes sent;
    Bytes replies;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class BootloaderSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(BootloaderSearch, AnswersTheSyncAsTold) {
    Bootloader chip{GetParam().faults};
    EXPECT_EQ(feed(chip, GetParam().sent).bytes(), GetParam().replies);
}

Faults ignoring(unsigned syncs) {
    Faults f;
    f.ignore_syncs = syncs;
    return f;
}

Faults every_sync() {
    Faults f;
    f.answer_every_sync = true;
    return f;
}

Faults noisy(unsigned bytes) {
    Faults f;
    f.noise = bytes;
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BootloaderSearch,
    testing::Values(
        SearchCase{"OtherBytesFirst", {}, {0x00, kWrite, kRun, kDone, kSync}, {kSyncReply}},
        SearchCase{"SecondSyncIgnored", {}, {kSync, kSync}, {kSyncReply}},
        SearchCase{"EverySyncAnswered", every_sync(), {kSync, kSync}, {kSyncReply, kSyncReply}},
        SearchCase{"TwoSyncsIgnored", ignoring(2), {kSync, kSync}, {}},
        SearchCase{"ThirdSyncAnswered", ignoring(2), {kSync, kSync, kSync}, {kSyncReply}},
        SearchCase{"NoiseFirst", noisy(3), {kSync}, {kNoise, kNoise, kNoise, kSyncReply}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FrameCase {
    const char* name;
    Bytes frame;
    Bytes replies;  // to the frame, then to a good block 2
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class BootloaderFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(BootloaderFrames, RefusesOrTakesTheFrameAndStaysInStep) {
    Bootloader chip{Faults{}};
    EXPECT_EQ(feed(chip, kSyncByte + GetParam().frame + kBlock2).bytes(),
              Bytes{kSyncReply} + GetParam().replies);
    const bool taken = GetParam().replies.front() == kDataOk;
    EXPECT_EQ(chip.memory().cells().count(0x0100), taken ? 1u : 0u);
    EXPECT_EQ(chip.memory().cells().count(0x0002), 1u);
}

Bytes with_checksum_off(Bytes frame) {
    frame[4] = static_cast<std::uint8_t>(frame[4] + 1);
    return frame;
}

Bytes with_count(std::uint8_t count) {
    Bytes frame = {kWrite, 0x01, 0x00, count, 0};
    for (unsigned i = 0; i < count; ++i)
        frame.push_back(0x01);
    frame[4] = count;
    return frame;
}

const Bytes kCountRefused = {kRefuseCount, kDataOk, kDone};

INSTANTIATE_TEST_SUITE_P(
    Cases, BootloaderFrames,
    testing::Values(FrameCase{"ChecksumWrong",
                              with_checksum_off(block_frame(0x0100, {0x0001})),
                              {kRefuseChecksum, kDataOk, kDone}},
                    FrameCase{"CountZero", with_count(0), kCountRefused},
                    FrameCase{"CountOdd", with_count(3), kCountRefused},
                    FrameCase{"CountAbove32", with_count(34), kCountRefused},
                    FrameCase{"Count32",
                              block_frame(0x0100, std::vector<std::uint16_t>(16, 0x2800)),
                              {kDataOk, kDone, kDataOk, kDone}}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame's length is unknown after a wrong count: the refusal comes at once, and what follows
// is taken as between frames, a command byte as a command.
TEST(BootloaderCount, AWrongCountIsRefusedAtOnceAndTheNextBytesAreCommands) {
    Bootloader chip{Faults{}};
    EXPECT_EQ(feed(chip, kSyncByte + Bytes{kWrite, 0x01, 0x00, 0x05}).bytes(),
              (Bytes{kSyncReply, kRefuseCount}));
    EXPECT_EQ(feed(chip, block_frame(0x0100, {0x0ABC})).bytes(), (Bytes{kDataOk, kDone}));
    EXPECT_EQ(written(chip), std::vector<std::uint32_t>{0x0100});
    EXPECT_EQ(feed(chip, Bytes{kWrite, 0x00, 0x00, 0x01, 0x00} + kRunByte).bytes(),
              (Bytes{kRefuseCount, kDone}));
    EXPECT_EQ(chip.tally().sessions_started, 1u);
    EXPECT_EQ(chip.tally().blocks_refused, 2u);
}

struct FaultCase {
    const char* name;
    Faults faults;
    Bytes replies;  // to kSession
    std::vector<std::uint32_t> written;
    bool started;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class BootloaderFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(BootloaderFaults, BendsTheSessionAsTold) {
    Bootloader chip{GetParam().faults};
    EXPECT_EQ(feed(chip, kSession).bytes(), GetParam().replies);
    EXPECT_EQ(written(chip), GetParam().written);
    EXPECT_EQ(chip.tally().sessions_started, GetParam().started ? 1u : 0u);
}

Faults first_reply(unsigned block, std::uint8_t byte) {
    Faults f;
    f.first_reply = {block, byte};
    return f;
}

Faults second_reply(unsigned block, std::uint8_t byte) {
    Faults f;
    f.second_reply = {block, byte};
    return f;
}

Faults run_reply(std::uint8_t byte) {
    Faults f;
    f.run_reply = byte;
    return f;
}

Faults on_block(unsigned Faults::*field, unsigned block) {
    Faults f;
    f.*field = block;
    return f;
}

const std::vector<std::uint32_t> kBlock1Words = {0, 1};
const std::vector<std::uint32_t> kBlock2Words = {2, 3};
const std::vector<std::uint32_t> kAllWords = {0, 1, 2, 3};

INSTANTIATE_TEST_SUITE_P(
    Cases, BootloaderFaults,
    testing::Values(FaultCase{"FirstReply",
                              first_reply(2, kDone),
                              {kSyncReply, kDataOk, kDone, kDone, kDone},
                              kBlock1Words,
                              true},
                    FaultCase{"SecondReply",
                              second_reply(1, kDataOk),
                              {kSyncReply, kDataOk, kDataOk, kDataOk, kDone, kDone},
                              kBlock2Words,
                              true},
                    FaultCase{"DuplicateReply",
                              on_block(&Faults::duplicate_reply, 1),
                              {kSyncReply, kDataOk, kDataOk, kDone, kDataOk, kDone, kDone},
                              kAllWords,
                              true},
                    FaultCase{"RunReply",
                              run_reply(kDataOk),
                              {kSyncReply, kDataOk, kDone, kDataOk, kDone, kDataOk},
                              kAllWords,
                              false},
                    FaultCase{"SilentFrom2",
                              on_block(&Faults::silent_from, 2),
                              {kSyncReply, kDataOk, kDone},
                              kBlock1Words,
                              false},
                    FaultCase{"Corrupt2",
                              on_block(&Faults::corrupt, 2),
                              {kSyncReply, kDataOk, kDone, kRefuseChecksum, kDone},
                              kBlock1Words,
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BootloaderDrop, FrameWaitsForTheRetransmittedLastByte) {
    Bootloader chip{on_block(&Faults::drop, 1)};
    EXPECT_EQ(feed(chip, kSyncByte + kBlock1).bytes(), Bytes{kSyncReply});
    EXPECT_TRUE(chip.memory().cells().empty());
    EXPECT_EQ(feed(chip, {kBlock1.back()}).bytes(), (Bytes{kDataOk, kDone}));
    EXPECT_EQ(written(chip), kBlock1Words);
}

struct HangupCase {
    const char* name;
    Hangup when;
    Bytes replies;  // before the hang-up
    std::vector<std::uint32_t> written;
};

void PrintTo(const HangupCase& c, std::ostream* os) {
    *os << c.name;
}

class BootloaderHangup : public testing::TestWithParam<HangupCase> {};

TEST_P(BootloaderHangup, HangsUpBeforeReplying) {
    Faults faults;
    faults.hangup = GetParam().when;
    faults.hangup_block = 2;
    Bootloader chip{faults};
    const Heard heard = feed(chip, kSession);
    EXPECT_TRUE(heard.hung_up);
    EXPECT_EQ(heard.bytes(), GetParam().replies);
    EXPECT_EQ(written(chip), GetParam().written);
    EXPECT_EQ(chip.tally().sessions_started, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BootloaderHangup,
    testing::Values(
        HangupCase{"Search", Hangup::search, {}, {}},
        HangupCase{"Block2", Hangup::block, {kSyncReply, kDataOk, kDone}, kBlock1Words},
        HangupCase{"Run", Hangup::run, {kSyncReply, kDataOk, kDone, kDataOk, kDone}, kAllWords}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimingCase {
    const char* name;
    Faults faults;
    std::vector<Instant> delays;  // of EB, E7 and E4, from the instant their cause was taken
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class BootloaderTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(BootloaderTiming, SchedulesRepliesAfterTheirCause) {
    Bootloader chip{GetParam().faults};
    const Instant t = 5s;
    std::vector<Instant> delays;
    for (const Reply& r : feed(chip, kSyncByte + kBlock1, t).replies)
        delays.push_back(r.due - t);
    EXPECT_EQ(delays, GetParam().delays);
}

Faults delayed(std::chrono::milliseconds reply, std::chrono::milliseconds sync,
               std::chrono::microseconds write) {
    Faults f;
    f.reply_delay = reply;
    f.sync_delay = sync;
    f.write_time = write;
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BootloaderTiming,
    testing::Values(TimingCase{"NoDelay", {}, {0ms, 0ms, 0ms}},
                    TimingCase{"ReplyDelay", delayed(30ms, 0ms, 0us), {30ms, 30ms, 30ms}},
                    TimingCase{"SyncDelay", delayed(0ms, 200ms, 0us), {200ms, 0ms, 0ms}},
                    TimingCase{"WriteTimePerWord", delayed(0ms, 0ms, 500us), {0ms, 0ms, 1ms}},
                    TimingCase{"AllTogether", delayed(5ms, 100ms, 250us), {105ms, 5ms, 5500us}}),
    [](const auto& info) { return std::string(info.param.name); });
