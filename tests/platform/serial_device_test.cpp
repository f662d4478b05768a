// The host's serial device over a pseudo-terminal whose far end closes: whichever call meets the
// closed line first, a write or a read, and whichever step of the hang-up it lands in, the line
// is lost by a hang-up, never by the EIO that a pseudo-terminal gives on the way.
#include "platform/posix/serial_device.h"

#include <gtest/gtest.h>
#include <termios.h>

#include "platform/posix/line_speed.h"
#include "tests/support/pty_pair.h"

namespace {

// A device opened on a fresh pseudo-terminal.
class SerialDeviceTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(device.open(line.slave_path()), line_open_status::opened); }

    // The call that met the closed line found a hang-up, not an error.
    void expect_lost_by_a_hang_up() {
        ASSERT_TRUE(device.lost());
        EXPECT_EQ(device.lost_error(), 0) << strerror(device.lost_error());
    }

    pty_pair line;
    serial_device device;
};

TEST_F(SerialDeviceTest, AWriteAfterTheFarEndClosedFindsAHangUp) {
    line.close_master();
    const uint8_t sync = 0xEA;
    EXPECT_EQ(device.write_some(&sync, 1), 0);
    expect_lost_by_a_hang_up();
}

TEST_F(SerialDeviceTest, AReadAfterTheFarEndClosedFindsAHangUp) {
    line.close_master();
    uint8_t byte;
    EXPECT_EQ(device.read_some(&byte, 1), 0u);
    expect_lost_by_a_hang_up();
}

TEST_F(SerialDeviceTest, ALineThatIsStillThereIsNotLost) {
    uint8_t byte;
    EXPECT_EQ(device.read_some(&byte, 1), 0u);
    EXPECT_FALSE(device.lost());
}

}  // namespace
