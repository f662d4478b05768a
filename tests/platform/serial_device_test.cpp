// The host's serial device over a pseudo-terminal whose far end closes: whichever call meets the
// closed line first, a write or a read, and whichever step of the hang-up it lands in, the line
// is lost by a hang-up, never by the EIO that a pseudo-terminal gives on the way.
#include "platform/posix/serial_device.h"

#include <gtest/gtest.h>
#include <termios.h>

#include "platform/posix/line_speed.h"
#include "tests/support/pty_pair.h"

namespace {

TEST(SerialDeviceTest, AWriteAfterTheFarEndClosedFindsAHangUp) {
    pty_pair line;
    serial_device device;
    ASSERT_EQ(device.open(line.slave_path()), line_open_status::opened);
    line.close_master();
    const uint8_t sync = 0xEA;
    EXPECT_EQ(device.write_some(&sync, 1), 0);
    ASSERT_TRUE(device.lost());
    EXPECT_EQ(device.lost_error(), 0) << strerror(device.lost_error());
}

TEST(SerialDeviceTest, AReadAfterTheFarEndClosedFindsAHangUp) {
    pty_pair line;
    serial_device device;
    ASSERT_EQ(device.open(line.slave_path()), line_open_status::opened);
    line.close_master();
    uint8_t byte;
    EXPECT_EQ(device.read_some(&byte, 1), 0u);
    ASSERT_TRUE(device.lost());
    EXPECT_EQ(device.lost_error(), 0) << strerror(device.lost_error());
}

TEST(SerialDeviceTest, ALineThatIsStillThereIsNotLost) {
    pty_pair line;
    serial_device device;
    ASSERT_EQ(device.open(line.slave_path()), line_open_status::opened);
    uint8_t byte;
    EXPECT_EQ(device.read_some(&byte, 1), 0u);
    EXPECT_FALSE(device.lost());
}

}  // namespace
