// The firmware's limit on the wait inside a frame, on the bootloader's own clock: each byte fed
// with the instant it was taken, and the quiet line told at an instant. A frame whose next byte
// is overdue is dropped without a word when the gap ends; the next byte, unless it is a command,
// is refused with F5, and the line is drained until it has been quiet for the gap. Without a
// firmware's map the frame waits for its bytes however long they take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feeding.h"
#include "frames.h"
#include "held_words.h"
#include "simulators/bootloader/bootloader.h"
#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/text.h"
#include "tests/support/case_names.h"

using namespace target;
using namespace std::chrono_literals;

namespace {

const memory_map FIRMWARE{&DEFAULT_PART};
const byte_list FRAME = block_frame(0x0010, {0x1234, 0x0567});  // E3, header, four data bytes
const byte_list NEXT = block_frame(0x0020, {0x0ABC});
constexpr instant T0 = 7s;

// A sync at T0, then FRAME's bytes 1 ms apart, but byte number late_at (counted from 0, the
// command byte) only `late` after the one before it; then NEXT's, 1 ms apart.
struct gap_case {
    const char* name;
    bool firmware;
    std::size_t late_at;
    instant late;
    byte_list replies;         // after the sync answer
    std::vector<instant> due;  // of each, from T0
    word_map held;             // the marker of a fresh chip is never written by frames
};

void PrintTo(const gap_case& c, std::ostream* os) {
    *os << c.name;
}

class FrameGap : public testing::TestWithParam<gap_case> {};

TEST_P(FrameGap, DropsAFrameWhoseNextByteIsOverdue) {
    const gap_case& c = GetParam();
    simulated_bootloader chip{fault_settings{}, c.firmware ? FIRMWARE : memory_map{}};
    answers h;
    add(h, chip.feed(CMD_SYNC, T0));
    instant at = T0;
    for (std::size_t i = 0; i < FRAME.size(); ++i) {
        at += i == c.late_at ? c.late : 1ms;
        add(h, chip.feed(FRAME[i], at));
    }
    for (std::uint8_t b : NEXT) {
        at += 1ms;
        add(h, chip.feed(b, at));
    }
    byte_list bytes;
    std::vector<instant> due;
    for (std::size_t i = 1; i < h.replies.size(); ++i) {
        bytes.push_back(h.replies[i].byte);
        due.push_back(h.replies[i].due - T0);
    }
    EXPECT_EQ(bytes, c.replies);
    EXPECT_EQ(due, c.due);
    EXPECT_EQ(held(chip), c.held);
}

const byte_list BOTH_TAKEN = {REPLY_DATA_OK, REPLY_DONE, REPLY_DATA_OK, REPLY_DONE};
const byte_list FIRST_DROPPED = {REFUSE_INCOMPLETE};
const word_map BOTH_HELD = {{0x10, 0x1234}, {0x11, 0x0567}, {0x20, 0x0ABC}};

// On time, FRAME's bytes come 1 ms apart from 1 ms after T0, its last at 9 ms, and NEXT's from
// 1 ms after that, its last at 16 ms. A dropped frame's late byte (none of them a command) is
// refused with F5 when it comes, and the rest of it and NEXT, which follow within the gap, are
// drained.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameGap,
    testing::Values(gap_case{"OnTime", true, 0, 1ms, BOTH_TAKEN, {9ms, 9ms, 16ms, 16ms}, BOTH_HELD},
                    gap_case{"JustInTime",
                             true,
                             5,
                             FRAME_GAP - 1ns,
                             BOTH_TAKEN,
                             {FRAME_GAP + 8ms - 1ns, FRAME_GAP + 8ms - 1ns, FRAME_GAP + 15ms - 1ns,
                              FRAME_GAP + 15ms - 1ns},
                             BOTH_HELD},
                    gap_case{"AddressAfterTheCommandTooLate",
                             true,
                             1,
                             FRAME_GAP,
                             FIRST_DROPPED,
                             {1ms + FRAME_GAP},
                             {}},
                    gap_case{"LastDataByteTooLate", true, 8, 50ms, FIRST_DROPPED, {58ms}, {}},
                    gap_case{"WholeChipWaits",
                             false,
                             8,
                             5s,
                             BOTH_TAKEN,
                             {5s + 8ms, 5s + 8ms, 5s + 15ms, 5s + 15ms},
                             BOTH_HELD}),
    case_name());

// Told of the quiet line, the bootloader drops the frame when the gap ends and says nothing: a
// cut frame puts no byte on the line. The next frame, whose first byte is a command, is taken
// (the session is no longer clean, but frames are taken in it all the same).
TEST(FrameGapOnAQuietLine, DropsTheFrameSilentlyAndTakesTheNextFrame) {
    simulated_bootloader chip{fault_settings{}, FIRMWARE};
    chip.feed(CMD_SYNC, T0);
    for (std::size_t i = 0; i < 4; ++i)
        chip.feed(FRAME[i], T0 + i * 1ms);
    const instant deadline = T0 + 3ms + FRAME_GAP;
    EXPECT_EQ(chip.deadline(), std::optional<instant>(deadline));

    EXPECT_TRUE(chip.quiet_until(deadline - 1ns).events.empty());
    const step_result step = chip.quiet_until(deadline + 30ms);  // told late: dropped all the same
    EXPECT_TRUE(step.replies.empty());
    EXPECT_EQ(step.events, std::vector<std::string>{"drop incomplete 3"});
    // Now the command loop counts silence from the gap's end, for its idle end.
    EXPECT_EQ(chip.deadline(), std::optional<instant>(deadline + DEFAULT_IDLE));
    EXPECT_TRUE(chip.quiet_until(deadline + 1s).replies.empty());
    EXPECT_EQ(chip.tally().blocks, 1u);
    EXPECT_EQ(chip.tally().blocks_refused, 1u);
    EXPECT_TRUE(chip.memory().cells().empty());

    byte_list replies;
    for (std::uint8_t b : NEXT) {
        for (const due_reply& r : chip.feed(b, deadline + 2s).replies)
            replies.push_back(r.byte);
    }
    EXPECT_EQ(replies, (byte_list{REPLY_DATA_OK, REPLY_DONE}));
}

// A byte lost on the line leaves the frame short: the firmware gives up on it in silence, and
// the byte that the host sends again later, no command, draws the F5 still owed. The reply delay
// holds F5 back as any reply.
TEST(FrameGapOnAQuietLine, RefusesTheByteSentAgainAfterAFrameThatLostOne) {
    fault_settings faults;
    faults.drop = 1;
    faults.reply_delay = 16ms;
    simulated_bootloader chip{faults, FIRMWARE};
    chip.feed(CMD_SYNC, T0);
    for (std::size_t i = 0; i < FRAME.size(); ++i)
        chip.feed(FRAME[i], T0 + i * 1ms);
    const instant deadline = T0 + (FRAME.size() - 2) * 1ms + FRAME_GAP;
    EXPECT_EQ(chip.deadline(), std::optional<instant>(deadline));
    EXPECT_TRUE(chip.quiet_until(deadline).replies.empty());
    const step_result again = chip.feed(FRAME.back(), deadline + 1s);
    ASSERT_EQ(again.replies.size(), 1u);
    EXPECT_EQ(again.replies[0].byte, REFUSE_INCOMPLETE);
    EXPECT_EQ(again.replies[0].due, deadline + 1s + 16ms);
    EXPECT_EQ(again.events, std::vector<std::string>{"refuse incomplete"});
}

}  // namespace
