// The firmware's writes under its map, session by session: the download marker in the data
// EEPROM cleared by the first frame taken over a complete program, whether or not it changes
// memory, and set at the run command, each of its bytes written at most once a download; program
// words per aligned group of four on both families, the reset slot's words that no frame of the
// session brought written 3FFF; and for a download of what the chip already holds, the marker's
// two bytes once each and nothing else.
#include "simulators/bootloader/firmware_writes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "feeding.h"
#include "frames.h"
#include "held_words.h"
#include "simulators/bootloader/bootloader.h"
#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/firmware_map.h"
#include "simulators/bootloader/text.h"
#include "tests/support/case_names.h"

using namespace target;

namespace {

// The reset slot of the 8K and the 4K parts.
constexpr std::uint32_t SLOT = RESET_SLOT_START;
constexpr std::uint32_t SLOT_4K = pic_part_named("16f874")->reset_slot();

// A session: its sync, its frames and, when run, the run command.
struct session_script {
    std::vector<byte_list> frames;
    bool run;
};

// The marker's two bytes at the end, or -1 for a byte never written (erased, FF).
struct marker_bytes {
    int s, d;
};

constexpr int ERASED = -1;
// A fresh chip's marker set: D = FF ^ MARKER_KEY. Then cleared once: S = FF + 1; set again.
constexpr marker_bytes FRESH = {ERASED, ERASED};
constexpr marker_bytes SET = {ERASED, 0xFF ^ MARKER_KEY};
constexpr marker_bytes SET_CLEARED = {0x00, 0xFF ^ MARKER_KEY};
constexpr marker_bytes SET_AGAIN = {0x00, 0x00 ^ MARKER_KEY};

struct writes_case {
    const char* name;
    const char* part;
    std::vector<session_script> before;  // run to their ends, one after another
    session_script now;
    std::vector<std::string> events;  // this session's writes, marker lines and start
    word_map held;                    // at the end, the marker left out
    marker_bytes marker;
};

void PrintTo(const writes_case& c, std::ostream* os) {
    *os << c.name;
}

byte_list session_bytes(const session_script& script) {
    byte_list bytes = {CMD_SYNC};
    for (const byte_list& frame : script.frames)
        bytes = bytes + frame;
    if (script.run)
        bytes.push_back(CMD_RUN);
    return bytes;
}

// The events of a session that say what was written or started.
std::vector<std::string> session(simulated_bootloader& chip, const session_script& script) {
    std::vector<std::string> events;
    for (std::uint8_t b : session_bytes(script)) {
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
    for (const session_script& script : c.before) {
        session(chip, script);
        chip.new_session();
    }
    EXPECT_EQ(session(chip, c.now), c.events);

    word_map want = c.held;
    if (c.marker.s != ERASED)
        want[map.marker_s()] = static_cast<std::uint16_t>(c.marker.s);
    if (c.marker.d != ERASED)
        want[map.marker_d()] = static_cast<std::uint16_t>(c.marker.d);
    EXPECT_EQ(held(chip), want);
    const int s = c.marker.s == ERASED ? 0xFF : c.marker.s;
    const int d = c.marker.d == ERASED ? 0xFF : c.marker.d;
    EXPECT_EQ(marker_complete(chip.memory(), map), d == (s ^ MARKER_KEY));
}

// a with b's words over it.
word_map overlaid(word_map a, const word_map& b) {
    for (const auto& [address, word] : b)
        a[address] = word;
    return a;
}

const byte_list WORDS_1_TO_4 = block_frame(0x0010, {0x0001, 0x0002, 0x0003, 0x0004});
const word_map HELD_1_TO_4 = {{0x10, 0x0001}, {0x11, 0x0002}, {0x12, 0x0003}, {0x13, 0x0004}};
const byte_list ONE_CHANGED = block_frame(0x0010, {0x0001, 0x0009, 0x0003, 0x0004});
const word_map HELD_ONE_CHANGED = {{0x10, 0x1}, {0x11, 0x9}, {0x12, 0x3}, {0x13, 0x4}};
const session_script DOWNLOAD_1_TO_4 = {{WORDS_1_TO_4}, true};
const std::vector<std::string> STARTED = {"marker done", "start"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
using ::operator+;  // the byte lists' (frames.h), which the one above would hide

// frame with its checksum byte one off.
byte_list with_wrong_checksum(byte_list frame) {
    frame[4] = static_cast<std::uint8_t>(frame[4] + 1);
    return frame;
}

// "write AAAA BBBB" for a group of four from first.
std::string group_written(std::uint32_t first) {
    return "write " + hex(first, 4) + ' ' + hex(first + 3, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Marker, FirmwareWrites,
    testing::Values(
        // A fresh chip's marker (FF FF) is not complete: there is nothing to clear.
        writes_case{"FirstChangeOfAFreshChipLeavesIt",
                    "16f877",
                    {},
                    {{block_frame(0x0010, {0x1111})}, false},
                    {"write 0010 0013"},
                    {{0x10, 0x1111}},
                    FRESH},
        writes_case{"RunMarksItDone",
                    "16f877",
                    {},
                    {{block_frame(0x0010, {0x1111})}, true},
                    std::vector<std::string>{"write 0010 0013"} + STARTED,
                    {{0x10, 0x1111}},
                    SET},
        // A frame whose words the chip holds already: taken, so the run is accepted.
        writes_case{"RunWithNothingWrittenMarksItDone",
                    "16f877",
                    {},
                    {{block_frame(0x0010, {0x3FFF})}, true},
                    STARTED,
                    {},
                    SET},
        writes_case{"ClearedOnceASession",
                    "16f877",
                    {DOWNLOAD_1_TO_4},
                    {{block_frame(0x0020, {0x1111}), block_frame(0x2100, {0x0022})}, false},
                    {"marker cleared", "write 0020 0023", "write 2100 2100"},
                    overlaid(HELD_1_TO_4, word_map{{0x20, 0x1111}, {0x2100, 0x22}}),
                    SET_CLEARED},
        // A download broken off after a change: the marker stays cleared, the program unstarted.
        writes_case{"AChangeAfterADoneDownloadClearsIt",
                    "16f877a",
                    {DOWNLOAD_1_TO_4},
                    {{ONE_CHANGED}, false},
                    {"marker cleared", "write 0010 0013"},
                    HELD_ONE_CHANGED,
                    SET_CLEARED},
        writes_case{"ASecondChangedDownloadSetsItAgain",
                    "16f877",
                    {DOWNLOAD_1_TO_4},
                    {{ONE_CHANGED}, true},
                    std::vector<std::string>{"marker cleared", "write 0010 0013"} + STARTED,
                    HELD_ONE_CHANGED,
                    SET_AGAIN},
        // The broken download done again: its words are there already, the marker not complete,
        // so only D is written.
        writes_case{"ABrokenDownloadDoneAgainSetsOnlyD",
                    "16f877a",
                    {DOWNLOAD_1_TO_4, {{ONE_CHANGED}, false}},
                    {{ONE_CHANGED}, true},
                    STARTED,
                    HELD_ONE_CHANGED,
                    SET_AGAIN},
        // Taken frames clear it before they store, so a frame of words that hold their values
        // does too; the next one finds it cleared and leaves it.
        writes_case{"WordsThatHoldTheirValuesClearItToo",
                    "16f877",
                    {DOWNLOAD_1_TO_4},
                    {{block_frame(0x0020, {0x3FFF, 0xFFFF}), block_frame(0x2100, {0x00FF})}, false},
                    {"marker cleared"},
                    HELD_1_TO_4,
                    SET_CLEARED},
        // The configuration word is taken but not written: the frame clears the marker all the
        // same.
        writes_case{"AConfigurationWordAloneClearsIt",
                    "16f877a",
                    {DOWNLOAD_1_TO_4},
                    {{block_frame(0x2007, {0x3F72})}, false},
                    {"marker cleared"},
                    HELD_1_TO_4,
                    SET_CLEARED},
        // A refused frame (its checksum wrong) is not taken: the marker stays complete.
        writes_case{"ARefusedFrameLeavesIt",
                    "16f877",
                    {DOWNLOAD_1_TO_4},
                    {{with_wrong_checksum(ONE_CHANGED)}, false},
                    {},
                    HELD_1_TO_4,
                    SET},
        writes_case{"AtTheTopOf4K",
                    "16f874",
                    {},
                    {{block_frame(0x0010, {0x1111})}, true},
                    std::vector<std::string>{"write 0010 0013"} + STARTED,
                    {{0x10, 0x1111}},
                    SET}),
    case_name());

// The same download again: no program word and no EEPROM byte written, but the marker cleared by
// the first frame and set again at the run command, each of its bytes once; the program started.
INSTANTIATE_TEST_SUITE_P(
    Unchanged, FirmwareWrites,
    testing::Values(
        writes_case{
            "DownloadWordByWord",
            "16f877",
            {{{WORDS_1_TO_4, block_frame(0x0000, {0x0123}), block_frame(0x2100, {0x0044})}, true}},
            {{WORDS_1_TO_4, block_frame(0x0000, {0x0123}), block_frame(0x2100, {0x0044})}, true},
            {"marker cleared", "marker done", "start"},
            overlaid(HELD_1_TO_4, word_map{{SLOT, 0x0123}, {0x2100, 0x44}}),
            SET_AGAIN},
        writes_case{
            "DownloadGroupByGroup",
            "16f877a",
            {{{WORDS_1_TO_4, block_frame(0x0000, {0x0123}), block_frame(0x2100, {0x0044})}, true}},
            {{WORDS_1_TO_4, block_frame(0x0000, {0x0123}), block_frame(0x2100, {0x0044})}, true},
            {"marker cleared", "marker done", "start"},
            overlaid(HELD_1_TO_4, word_map{{SLOT, 0x0123}, {0x2100, 0x44}}),
            SET_AGAIN}),
    case_name());

// What each family writes of a frame: both the groups that hold its words, with the words the
// frame does not carry read back from the flash, and only the groups that then differ.
INSTANTIATE_TEST_SUITE_P(
    Groups, FirmwareWrites,
    testing::Values(
        writes_case{"OneChangedWordWordByWord",
                    "16f877",
                    {DOWNLOAD_1_TO_4},
                    {{ONE_CHANGED}, true},
                    std::vector<std::string>{"marker cleared", "write 0010 0013"} + STARTED,
                    HELD_ONE_CHANGED,
                    SET_AGAIN},
        writes_case{"OneChangedWordGroupByGroup",
                    "16f877a",
                    {DOWNLOAD_1_TO_4},
                    {{ONE_CHANGED}, true},
                    std::vector<std::string>{"marker cleared", "write 0010 0013"} + STARTED,
                    HELD_ONE_CHANGED,
                    SET_AGAIN},
        writes_case{"OneWordOfAGroupGroupByGroup",
                    "16f877a",
                    {},
                    {{block_frame(0x0011, {0x0111})}, false},
                    {"write 0010 0013"},
                    {{0x11, 0x0111}},
                    FRESH},
        writes_case{"AcrossTwoGroupsWordByWord",
                    "16f877",
                    {},
                    {{block_frame(0x0012, {0x1, 0x2, 0x3, 0x4})}, false},
                    {"write 0010 0013", "write 0014 0017"},
                    {{0x12, 0x1}, {0x13, 0x2}, {0x14, 0x3}, {0x15, 0x4}},
                    FRESH},
        writes_case{"AcrossTwoGroupsGroupByGroup",
                    "16f877a",
                    {},
                    {{block_frame(0x0012, {0x1, 0x2, 0x3, 0x4})}, false},
                    {"write 0010 0013", "write 0014 0017"},
                    {{0x12, 0x1}, {0x13, 0x2}, {0x14, 0x3}, {0x15, 0x4}},
                    FRESH},
        writes_case{"GroupSplitOverTwoFramesIsWrittenTwice",
                    "16f877a",
                    {},
                    {{block_frame(0x0010, {0x1, 0x2}), block_frame(0x0012, {0x3, 0x4})}, false},
                    {"write 0010 0013", "write 0010 0013"},
                    HELD_1_TO_4,
                    FRESH},
        writes_case{
            "UnchangedGroupOfAFrameIsNotWritten",
            "16f877a",
            {DOWNLOAD_1_TO_4},
            {{block_frame(0x0010, {0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8})}, false},
            {"marker cleared", "write 0014 0017"},
            overlaid(HELD_1_TO_4, word_map{{0x14, 0x5}, {0x15, 0x6}, {0x16, 0x7}, {0x17, 0x8}}),
            SET_CLEARED},
        writes_case{"ResetSlotIsAGroupOfItsOwnOn4K",
                    "16f874a",
                    {},
                    {{block_frame(0x0000, {0x1, 0x2, 0x3, 0x4, 0x5})}, false},
                    {group_written(SLOT_4K), "write 0004 0007"},
                    {{SLOT_4K, 0x1},
                     {SLOT_4K + 1, 0x2},
                     {SLOT_4K + 2, 0x3},
                     {SLOT_4K + 3, 0x4},
                     {0x0004, 0x5}},
                    FRESH},
        writes_case{"EepromByteByByteOnBoth",
                    "16f877a",
                    {{{block_frame(0x2100, {0x11, 0x22})}, true}},
                    {{block_frame(0x2100, {0x11, 0x33, 0x44})}, false},
                    {"marker cleared", "write 2101 2102"},
                    {{0x2100, 0x11}, {0x2101, 0x33}, {0x2102, 0x44}},
                    SET_CLEARED}),
    case_name());

// The reset slot's group: a word that no frame of the session brought is 3FFF when the group is
// written (so the slot holds a known value after each download that writes it), one that an
// earlier frame of the session brought stays, and a session that brings no reset word leaves
// the slot as it is.
INSTANTIATE_TEST_SUITE_P(
    ResetSlot, FirmwareWrites,
    testing::Values(
        writes_case{"WordsNoFrameBroughtAre3FFF",
                    "16f877",
                    {{{block_frame(0x0000, {0x1, 0x2, 0x3, 0x4})}, true}},
                    {{block_frame(0x0000, {0x9})}, true},
                    std::vector<std::string>{"marker cleared", group_written(SLOT)} + STARTED,
                    {{SLOT, 0x9}, {SLOT + 1, 0x3FFF}, {SLOT + 2, 0x3FFF}, {SLOT + 3, 0x3FFF}},
                    SET_AGAIN},
        writes_case{"WordsAnEarlierFrameBroughtStay",
                    "16f877a",
                    {},
                    {{block_frame(0x0000, {0x1, 0x2}), block_frame(0x0002, {0x3})}, false},
                    {group_written(SLOT), group_written(SLOT)},
                    {{SLOT, 0x1}, {SLOT + 1, 0x2}, {SLOT + 2, 0x3}},
                    FRESH},
        writes_case{"LeftAsItIsWithoutResetWords",
                    "16f877",
                    {{{block_frame(0x0000, {0x1, 0x2, 0x3, 0x4})}, true}},
                    {{block_frame(0x0010, {0x5})}, true},
                    std::vector<std::string>{"marker cleared", "write 0010 0013"} + STARTED,
                    {{SLOT, 0x1}, {SLOT + 1, 0x2}, {SLOT + 2, 0x3}, {SLOT + 3, 0x4}, {0x10, 0x5}},
                    SET_AGAIN},
        writes_case{
            "OnlyTheBroughtWordsOn4K",
            "16f874",
            {{{block_frame(0x0000, {0x1, 0x2, 0x3, 0x4})}, true}},
            {{block_frame(0x0002, {0x7, 0x8})}, true},
            std::vector<std::string>{"marker cleared", group_written(SLOT_4K)} + STARTED,
            {{SLOT_4K, 0x3FFF}, {SLOT_4K + 1, 0x3FFF}, {SLOT_4K + 2, 0x7}, {SLOT_4K + 3, 0x8}},
            SET_AGAIN}),
    case_name());

// Download after download, two programs in turn or the same one again, some broken off and done
// again: each of the marker's bytes is written at most once a download, S only when a frame meets
// a complete program, D only at a run command that completes one. So the bytes last the
// EEPROM's endurance in downloads. The same program again writes nothing else.
struct wear_case {
    const char* name;
    const char* part;
    bool same_program;  // the first program every time, rather than two in turn
};

void PrintTo(const wear_case& c, std::ostream* os) {
    *os << c.name;
}

class MarkerWear : public testing::TestWithParam<wear_case> {};

TEST_P(MarkerWear, EachByteWrittenAtMostOnceADownload) {
    const wear_case& c = GetParam();
    const memory_map map{pic_part_named(c.part)};
    ASSERT_TRUE(map.firmware());
    simulated_bootloader chip{fault_settings{}, map};
    const auto writes = [&](std::uint32_t address) -> unsigned {
        const auto cell = chip.memory().cells().find(address);
        return cell == chip.memory().cells().end() ? 0 : cell->second.writes;
    };
    // The write counts of every cell but the marker's.
    const auto program_writes = [&] {
        std::vector<std::pair<std::uint32_t, unsigned>> counts;
        for (const auto& [address, cell] : chip.memory().cells()) {
            if (!map.marker_byte(address))
                counts.emplace_back(address, cell.writes);
        }
        return counts;
    };
    const byte_list programs[] = {WORDS_1_TO_4 + block_frame(0x2100, {0x0001}),
                                  ONE_CHANGED + block_frame(0x2100, {0x0002})};
    unsigned downloads = 0;
    std::vector<std::pair<std::uint32_t, unsigned>> after_first;
    for (unsigned n = 0; n < 12; ++n) {
        const byte_list& program = programs[c.same_program ? 0 : n % 2];
        const bool broken_first = n % 3 == 2;  // cut off once, then done again
        if (broken_first) {
            feed(chip, byte_list{CMD_SYNC} + program);
            chip.new_session();
        }
        feed(chip, byte_list{CMD_SYNC} + program + byte_list{CMD_RUN});
        chip.new_session();
        ++downloads;
        SCOPED_TRACE("download " + std::to_string(downloads));
        ASSERT_TRUE(marker_complete(chip.memory(), map));
        EXPECT_EQ(writes(map.marker_d()), downloads);
        EXPECT_EQ(writes(map.marker_s()), downloads - 1) << "every download but the first";
        if (downloads == 1) {
            after_first = program_writes();
        } else if (c.same_program) {
            EXPECT_EQ(program_writes(), after_first) << "only the marker is written again";
        }
    }
    EXPECT_EQ(chip.tally().sessions_started, downloads);
}

INSTANTIATE_TEST_SUITE_P(Parts, MarkerWear,
                         testing::Values(wear_case{"P16f877", "16f877", false},
                                         wear_case{"P16f874a", "16f874a", false},
                                         wear_case{"P16f877SameProgram", "16f877", true},
                                         wear_case{"P16f874aSameProgram", "16f874a", true}),
                         case_name());

}  // namespace
