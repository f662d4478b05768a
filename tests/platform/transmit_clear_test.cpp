// The emulated UART's transmit clear (FCR) over a pseudo-terminal, run in this process: with the
// line backed up, so that bytes given to the device wait behind others that the far end has not
// taken yet, the clear drops both what the UART had gathered and what the device still held to
// send. The far end then receives what had reached it before the clear and nothing else, also
// after the device has been given back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/machine.h"
#include "platform/model/back_end.h"
#include "platform/pc_hardware.h"
#include "tests/support/pty_pair.h"

namespace {

constexpr uint8_t FILLER = 0x55;
constexpr uint8_t PROGRAM_BYTE = 0xE3;

int bytes_at_far_end(int master) {
    int n = -1;
    return ioctl(master, FIONREAD, &n) == 0 ? n : -1;
}

TEST(TransmitClearTest, DropsTheGatheredBytesAndWhatTheDeviceHeldToSend) {
    pty_pair line;
    ASSERT_EQ(attach_port(COM1_BASE, line.slave_path().c_str()), 1);

    // A second descriptor on the device backs the line up: it writes until the device takes no
    // more, and the far end then takes only what its read buffer held, so that room opens
    // behind the bytes still queued.
    int filler = open(line.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(filler, 0);
    const std::vector<uint8_t> chunk(256, FILLER);
    size_t filled = 0;
    for (ssize_t n; (n = write(filler, chunk.data(), chunk.size())) > 0;)
        filled += static_cast<size_t>(n);
    close(filler);
    const int first_arrived = bytes_at_far_end(line.master());
    ASSERT_GT(first_arrived, 0);
    // Only a queue longer than the far end's buffer leaves bytes queued once that is read.
    ASSERT_GT(filled, 2 * static_cast<size_t>(first_arrived));
    ASSERT_EQ(line.receive(static_cast<size_t>(first_arrived), 5.0).size(),
              static_cast<size_t>(first_arrived));

    // The program's bytes: some handed to the device (behind the filler), some only gathered.
    for (int i = 0; i < 16; i++)
        io_write(COM1_BASE + UART_DATA, PROGRAM_BYTE);
    (void)read_tick_count();  // hands the gathered bytes to the device
    for (int i = 0; i < 16; i++)
        io_write(COM1_BASE + UART_DATA, PROGRAM_BYTE);

    io_write(COM1_BASE + UART_FCR, FCR_FIFO_ENABLE | FCR_CLEAR_TRANSMIT);
    const int arrived = bytes_at_far_end(line.master());
    io_write(COM1_BASE + UART_FCR, 0x00);
    (void)read_tick_count();
    line_release();

    const std::vector<uint8_t> received = line.receive(filled, 0.2);
    EXPECT_EQ(received.size(), static_cast<size_t>(arrived));
    EXPECT_EQ(std::count(received.begin(), received.end(), PROGRAM_BYTE), 0);
}

}  // namespace
