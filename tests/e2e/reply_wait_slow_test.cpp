// A reply that comes only after a whole cycle of silent attempts: about 50 seconds.
#include <gtest/gtest.h>

#include "tests/e2e/session.h"

namespace {

TEST(SlowReplyWaitTest, AFrameCompletedByTheRetransmissionAfterNoResponseIsWritten) {
    // The target loses the last byte of block 2; only the retransmission of that byte after
    // "No response" completes the frame.
    target_session target({"--drop", "2"});
    run_result run = run_hexpush({"-P" + target.line(), fixture("worked_example.hex")}, 120.0);
    ASSERT_TRUE(target.finish());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(after_banner(run.out),
              "Looking for bootloader - . - OK\nWriting: ..No response\n. - OK\n"
              "Activating program... - OK\n");
    EXPECT_EQ(target.memory(), read_hex_words(fixture("worked_example.hex")));
}

}  // namespace
