// The firmware's writes under its map, session by session: the download marker cleared before
// the first change and done at the run command, only changed words written, per word on the
// 16F87x and per aligned group of four on the 16F87xA, and nothing at all for a download of what
// the chip already holds.
#include "simulators/bootloader/firmware_writes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frames.h"
#include "held_words.h"
#include "simulators/bootloader/bootloader.h"
#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/firmware_map.h"
#include "simulators/bootloader/text.h"
#include "tests/support/case_names.h"

using namespace target;

namespace {

// The reset slot of the 4K parts.
constexpr std::uint32_t SLOT_4K = pic_part_named("16f874")->reset_slot();

struct writes_case {
    const char* name;
    const char* part;
    // A session before, run to its end; no frames and no run: none.
    std::vector<byte_list> before;
    bool before_run;
    std::vector<byte_list> frames;    // this session's, after its sync
    bool run;                         // and then the run command
    std::vector<std::string> events;  // this session's writes, marker lines and start
    word_map held;                    // at the end, the marker left out
    std::uint16_t marker;             // the marker's four words at the end; 3FFF: never written
};

void PrintTo(const writes_case& c, std::ostream* os) {
    *os << c.name;
}

byte_list session_bytes(const std::vector<byte_list>& frames, bool run) {
    byte_list bytes = {CMD_SYNC};
    for (const byte_list& frame : frames)
        bytes = bytes + frame;
    if (run)
        bytes.push_back(CMD_RUN);
    return bytes;
}

// The events of a session that say what was written or started.
std::vector<std::string> session(simulated_bootloader& chip, const byte_list& bytes) {
    std::vector<std::string> events;
    for (std::uint8_t b : bytes) {
        for (const std::string& e : chip.feed(b, instant{0}).events) {
            for (const char* kind : {"write ", "marker ", "start"}) {
                if (e.compare(0, std::string(kind).size(), kind) == 0)
                    events.push_back(e);
            }
        }
    }
    return events;
}

class FirmwareWrites : public testing::TestWithParam<writes_case> {};

TEST_P(FirmwareWrites, WriteWhatChangesBehindTheMarker) {
    const writes_case& c = GetParam();
    const pic_part* part = pic_part_named(c.part);
    ASSERT_NE(part, nullptr);
    const memory_map map{part};
    simulated_bootloader chip{fault_settings{}, map};
    if (!c.before.empty() || c.before_run) {
        session(chip, session_bytes(c.before, c.before_run));
        chip.new_session();
    }
    EXPECT_EQ(session(chip, session_bytes(c.frames, c.run)), c.events);

    word_map want = c.held;
    if (c.marker != 0x3FFF) {
        for (std::uint32_t i = 0; i < MARKER_WORDS; ++i)
            want[map.marker() + i] = c.marker;
    }
    EXPECT_EQ(held(chip), want);
    EXPECT_EQ(marker_done(chip.memory(), map), c.marker == MARKER_DONE);
}

const byte_list WORDS_1_TO_4 = block_frame(0x0010, {0x0001, 0x0002, 0x0003, 0x0004});
const word_map HELD_1_TO_4 = {{0x10, 0x0001}, {0x11, 0x0002}, {0x12, 0x0003}, {0x13, 0x0004}};
const byte_list ONE_CHANGED = block_frame(0x0010, {0x0001, 0x0009, 0x0003, 0x0004});
const word_map HELD_ONE_CHANGED = {{0x10, 0x1}, {0x11, 0x9}, {0x12, 0x3}, {0x13, 0x4}};
const std::vector<std::string> STARTED = {"marker done", "start"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Marker, FirmwareWrites,
    testing::Values(
        writes_case{"FirstChangeClearsIt",
                    "16f877",
                    {},
                    false,
                    {block_frame(0x0010, {0x1111})},
                    false,
                    {"marker cleared", "write 0010 0010"},
                    {{0x10, 0x1111}},
                    MARKER_CLEARED},
        writes_case{"RunMarksItDone",
                    "16f877",
                    {},
                    false,
                    {block_frame(0x0010, {0x1111})},
                    true,
                    std::vector<std::string>{"marker cleared", "write 0010 0010"} + STARTED,
                    {{0x10, 0x1111}},
                    MARKER_DONE},
        writes_case{"RunWithNothingWrittenMarksItDone",
                    "16f877",
                    {},
                    false,
                    {},
                    true,
                    STARTED,
                    {},
                    MARKER_DONE},
        writes_case{"ClearedOnceASession",
                    "16f877",
                    {},
                    false,
                    {block_frame(0x0010, {0x1111}), block_frame(0x2100, {0x0022})},
                    false,
                    {"marker cleared", "write 0010 0010", "write 2100 2100"},
                    {{0x10, 0x1111}, {0x2100, 0x22}},
                    MARKER_CLEARED},
        // A download broken off after a change: the marker stays cleared, the program unstarted.
        writes_case{"AChangeAfterADoneDownloadClearsIt",
                    "16f877a",
                    {WORDS_1_TO_4},
                    true,
                    {ONE_CHANGED},
                    false,
                    {"marker cleared", "write 0010 0013"},
                    HELD_ONE_CHANGED,
                    MARKER_CLEARED},
        writes_case{"WordsThatHoldTheirValuesLeaveItAsItIs",
                    "16f877",
                    {},
                    false,
                    {block_frame(0x0010, {0x3FFF, 0xFFFF}), block_frame(0x2100, {0x00FF})},
                    false,
                    {},
                    {},
                    0x3FFF},
        writes_case{"AtTheTopOf4K",
                    "16f874",
                    {},
                    false,
                    {block_frame(0x0010, {0x1111})},
                    true,
                    std::vector<std::string>{"marker cleared", "write 0010 0010"} + STARTED,
                    {{0x10, 0x1111}},
                    MARKER_DONE}),
    case_name());

// The same download again: nothing written, the marker already done, the program started.
INSTANTIATE_TEST_SUITE_P(
    Unchanged, FirmwareWrites,
    testing::Values(
        writes_case{"DownloadWordByWord",
                    "16f877",
                    {WORDS_1_TO_4, block_frame(0x0000, {0x0123}), block_frame(0x2100, {0x0044})},
                    true,
                    {WORDS_1_TO_4, block_frame(0x0000, {0x0123}), block_frame(0x2100, {0x0044})},
                    true,
                    {"start"},
                    {{0x10, 0x1},
                     {0x11, 0x2},
                     {0x12, 0x3},
                     {0x13, 0x4},
                     {RESET_SLOT_START, 0x0123},
                     {0x2100, 0x44}},
                    MARKER_DONE},
        writes_case{"DownloadGroupByGroup",
                    "16f877a",
                    {WORDS_1_TO_4, block_frame(0x0000, {0x0123}), block_frame(0x2100, {0x0044})},
                    true,
                    {WORDS_1_TO_4, block_frame(0x0000, {0x0123}), block_frame(0x2100, {0x0044})},
                    true,
                    {"start"},
                    {{0x10, 0x1},
                     {0x11, 0x2},
                     {0x12, 0x3},
                     {0x13, 0x4},
                     {RESET_SLOT_START, 0x0123},
                     {0x2100, 0x44}},
                    MARKER_DONE}),
    case_name());

// What each family writes of a frame: the other parts the changed words, an A part the groups
// that hold them, with the words the frame does not carry read back from the flash.
INSTANTIATE_TEST_SUITE_P(
    Groups, FirmwareWrites,
    testing::Values(
        writes_case{"OneChangedWordWordByWord",
                    "16f877",
                    {WORDS_1_TO_4},
                    true,
                    {ONE_CHANGED},
                    true,
                    std::vector<std::string>{"marker cleared", "write 0011 0011"} + STARTED,
                    HELD_ONE_CHANGED,
                    MARKER_DONE},
        writes_case{"OneChangedWordGroupByGroup",
                    "16f877a",
                    {WORDS_1_TO_4},
                    true,
                    {ONE_CHANGED},
                    true,
                    std::vector<std::string>{"marker cleared", "write 0010 0013"} + STARTED,
                    HELD_ONE_CHANGED,
                    MARKER_DONE},
        writes_case{"OneWordOfAGroupGroupByGroup",
                    "16f877a",
                    {},
                    false,
                    {block_frame(0x0011, {0x0111})},
                    false,
                    {"marker cleared", "write 0010 0013"},
                    {{0x11, 0x0111}},
                    MARKER_CLEARED},
        writes_case{"AcrossTwoGroupsWordByWord",
                    "16f877",
                    {},
                    false,
                    {block_frame(0x0012, {0x1, 0x2, 0x3, 0x4})},
                    false,
                    {"marker cleared", "write 0012 0015"},
                    {{0x12, 0x1}, {0x13, 0x2}, {0x14, 0x3}, {0x15, 0x4}},
                    MARKER_CLEARED},
        writes_case{"AcrossTwoGroupsGroupByGroup",
                    "16f877a",
                    {},
                    false,
                    {block_frame(0x0012, {0x1, 0x2, 0x3, 0x4})},
                    false,
                    {"marker cleared", "write 0010 0013", "write 0014 0017"},
                    {{0x12, 0x1}, {0x13, 0x2}, {0x14, 0x3}, {0x15, 0x4}},
                    MARKER_CLEARED},
        writes_case{"GroupSplitOverTwoFramesIsWrittenTwice",
                    "16f877a",
                    {},
                    false,
                    {block_frame(0x0010, {0x1, 0x2}), block_frame(0x0012, {0x3, 0x4})},
                    false,
                    {"marker cleared", "write 0010 0013", "write 0010 0013"},
                    HELD_1_TO_4,
                    MARKER_CLEARED},
        writes_case{"UnchangedGroupOfAFrameIsNotWritten",
                    "16f877a",
                    {WORDS_1_TO_4},
                    true,
                    {block_frame(0x0010, {0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8})},
                    false,
                    {"marker cleared", "write 0014 0017"},
                    {{0x10, 0x1},
                     {0x11, 0x2},
                     {0x12, 0x3},
                     {0x13, 0x4},
                     {0x14, 0x5},
                     {0x15, 0x6},
                     {0x16, 0x7},
                     {0x17, 0x8}},
                    MARKER_CLEARED},
        writes_case{"ResetSlotIsAGroupOfItsOwnOn4K",
                    "16f874a",
                    {},
                    false,
                    {block_frame(0x0000, {0x1, 0x2, 0x3, 0x4, 0x5})},
                    false,
                    {"marker cleared", "write " + hex(SLOT_4K, 4) + ' ' + hex(SLOT_4K + 3, 4),
                     "write 0004 0007"},
                    {{SLOT_4K, 0x1},
                     {SLOT_4K + 1, 0x2},
                     {SLOT_4K + 2, 0x3},
                     {SLOT_4K + 3, 0x4},
                     {0x0004, 0x5}},
                    MARKER_CLEARED},
        writes_case{"EepromByteByByteOnBoth",
                    "16f877a",
                    {block_frame(0x2100, {0x11, 0x22})},
                    true,
                    {block_frame(0x2100, {0x11, 0x33, 0x44})},
                    false,
                    {"marker cleared", "write 2101 2102"},
                    {{0x2100, 0x11}, {0x2101, 0x33}, {0x2102, 0x44}},
                    MARKER_CLEARED}),
    case_name());

}  // namespace
