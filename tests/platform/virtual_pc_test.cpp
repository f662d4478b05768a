// The virtual PC's receive path over a pseudo-terminal, run in this process: bytes on the line
// stay in the device until poll() has said it holds them, however often the program reads the
// UART's registers or turns interrupts on and off; a wait then takes them all in one go, and
// the receive interrupt hands them to the handler one per interrupt, in order, also when the
// line was masked while they came in. The machine names the line by its device, also one that
// it refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/pc_hardware.h"
#include "tests/support/pty_pair.h"

namespace {

std::vector<uint8_t> handed_over;

// The program's handler in small: one RBR read and the end of interrupt.
void receive_handler() {
    handed_over.push_back(io_read(COM1_BASE + UART_DATA));
    io_write(PIC_COMMAND, PIC_END_OF_INTERRUPT);
}

int bytes_in_device(int fd) {
    int n = -1;
    return ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

class VirtualPcReceiveTest : public testing::Test {
  protected:
    const std::vector<uint8_t> sent = {0x11, 0xE7, 0x00};

    void SetUp() override {
        handed_over.clear();
        // A second descriptor on the device, opened before the virtual PC holds it, shows what
        // the device still has unread.
        watcher = open(line.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(watcher, 0);
        ASSERT_EQ(attach_port(COM1_BASE, line.slave_path().c_str()), 1);
        (void)exchange_vector(COM1_VECTOR, handler_address(receive_handler));
        io_write(COM1_BASE + UART_IER, IER_RECEIVED_DATA);
        io_write(COM1_BASE + UART_MCR, MCR_OUT2);
        set_masked(false);

        line.send(sent);
        // The pseudo-terminal passes the bytes on by itself; wait until the device has them.
        for (int i = 0; i < 5000 && bytes_in_device(watcher) < static_cast<int>(sent.size()); i++) {
            struct pollfd p = {watcher, POLLIN, 0};
            (void)poll(&p, 1, 1);
        }
        ASSERT_EQ(bytes_in_device(watcher), static_cast<int>(sent.size()));
    }
    void TearDown() override {
        if (watcher >= 0)
            close(watcher);
    }

    static void set_masked(bool masked) {
        uint8_t mask = io_read(PIC_MASK);
        io_write(PIC_MASK,
                 static_cast<uint8_t>(masked ? mask | COM1_MASK_BIT : mask & ~COM1_MASK_BIT));
    }

    pty_pair line;
    int watcher = -1;
};

TEST_F(VirtualPcReceiveTest, RegisterReadsAndInterruptCallsLeaveTheDeviceUnreadUntilAWait) {
    for (int i = 0; i < 100; i++) {
        (void)io_read(COM1_BASE + UART_LSR);
        (void)io_read(COM1_BASE + UART_DATA);
        (void)io_read(COM1_BASE + UART_IIR);
        disable_interrupts();
        enable_interrupts();
    }
    EXPECT_EQ(bytes_in_device(watcher), static_cast<int>(sent.size()));
    EXPECT_TRUE(handed_over.empty());

    wait_for_interrupt();
    EXPECT_EQ(bytes_in_device(watcher), 0);
    EXPECT_EQ(handed_over, sent);
}

TEST_F(VirtualPcReceiveTest, BytesTakenWhileTheLineIsMaskedAreHandedOverOncePerInterrupt) {
    set_masked(true);
    wait_for_interrupt();
    EXPECT_EQ(bytes_in_device(watcher), 0);
    EXPECT_TRUE(handed_over.empty());
    EXPECT_EQ(io_read(COM1_BASE + UART_LSR) & LSR_DATA_READY, LSR_DATA_READY);

    set_masked(false);
    enable_interrupts();  // any call after the unmasking takes what is pending
    EXPECT_EQ(handed_over, sent);
    EXPECT_EQ(io_read(COM1_BASE + UART_LSR) & LSR_DATA_READY, 0);
}

TEST_F(VirtualPcReceiveTest, TheLineIsNamedByTheDevicePathItWasGiven) {
    EXPECT_EQ(std::string(port_device_name()), line.slave_path());
}

// A bare name stands for the device of that name under /dev: a refused one is named by that
// device too, in the message and afterwards, never by the text as typed.
TEST(VirtualPcPortNameTest, ARefusedBareNameIsNamedByItsDeviceUnderDev) {
    testing::internal::CaptureStderr();
    const int attached = attach_port(COM1_BASE, "ttyUSBhexpush0");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(attached, 0);
    EXPECT_EQ(err, "Can't open serial port /dev/ttyUSBhexpush0: No such file or directory\n");
    EXPECT_EQ(std::string(port_device_name()), "/dev/ttyUSBhexpush0");
}

}  // namespace
