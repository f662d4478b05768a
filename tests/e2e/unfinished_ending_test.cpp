// A run that ends unfinished on a line that is backed up: the bytes that hexpush had already
// given the device, still queued behind others that the far end has not taken, must never reach
// the far end after the run, when the device has its own settings (its own speed) back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/pty_pair.h"

namespace {

constexpr uint8_t FILLER = 0x55;

int bytes_at_far_end(int master) {
    int n = -1;
    return ioctl(master, FIONREAD, &n) == 0 ? n : -1;
}

// Fills the line from a descriptor of the test's own until the device takes no more, then lets
// the far end take what its read buffer held: room opens behind bytes that stay queued. Gives
// the bytes written.
size_t back_the_line_up(pty_pair& line) {
    int filler = open(line.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (filler < 0)
        return 0;
    const std::vector<uint8_t> chunk(256, FILLER);
    size_t filled = 0;
    for (ssize_t n; (n = write(filler, chunk.data(), chunk.size())) > 0;)
        filled += static_cast<size_t>(n);
    close(filler);
    const int held = bytes_at_far_end(line.master());
    if (held <= 0 || filled <= 2 * static_cast<size_t>(held))
        return 0;  // no queue would be left behind the far end's buffer
    line.receive(static_cast<size_t>(held), 5.0);
    return filled;
}

TEST(UnfinishedEndingTest, AGiveUpLeavesNoneOfItsQueuedSyncsToReachTheFarEnd) {
    pty_pair line;
    const size_t filled = back_the_line_up(line);
    ASSERT_GT(filled, 0u) << "the line could not be backed up";

    // The syncs queue up behind the filler; no answer comes, and the run gives up.
    child_process hexpush(HEXPUSH_BINARY, {"-P" + line.slave_path(), "--timeout=1", "x.hex"});
    ASSERT_TRUE(hexpush.wait(10.0));
    ASSERT_EQ(hexpush.exit_status(), 1) << hexpush.err();

    const std::vector<uint8_t> received = line.receive(filled, 0.5);
    EXPECT_EQ(std::count(received.begin(), received.end(), 0xEA), 0)
        << received.size() << " bytes reached the far end after the run";
}

}  // namespace
