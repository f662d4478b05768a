// The device behind the UART that the program chose: the second port's UART is /dev/ttyS1 and the
// first one's is the port text when that is a path, /dev/TEXT when the text names a character
// device there, else /dev/ttyS0. The base decides between the two ports; the text is read only
// for a device. The devices named are those that every system has (/dev/null, /dev/pts).
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/serial_device.h"
#include "tests/platform/device_case.h"
#include "tests/support/case_names.h"

namespace {

class DevicePathTest : public testing::TestWithParam<device_case> {};

TEST_P(DevicePathTest, MapsTheChosenUartToItsDevice) {
    const device_case& c = GetParam();
    EXPECT_EQ(device_for_port(c.base, c.port_text), c.device);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, DevicePathTest,
    testing::Values(
        // What the program asks for from its port texts.
        device_case{"Com2LowerCase", COM2, "com2", "/dev/ttyS1"},
        device_case{"Com2UpperCase", COM2, "COM2", "/dev/ttyS1"},
        device_case{"Com1", COM1, "com1", "/dev/ttyS0"},
        device_case{"EmptyText", COM1, "", "/dev/ttyS0"},
        device_case{"Com2MixedCaseIsCom1", COM1, "Com2", "/dev/ttyS0"},
        device_case{"NoSuchDeviceUnderDev", COM1, "hexpush-no-such-port", "/dev/ttyS0"},
        // A name without a "/" that is a character device under /dev is that device.
        device_case{"CharacterDeviceUnderDev", COM1, "null", "/dev/null"},
        device_case{"FolderUnderDev", COM1, "pts", "/dev/ttyS0"},
        device_case{"ParentOfDev", COM1, "..", "/dev/ttyS0"},
        device_case{"DevItself", COM1, ".", "/dev/ttyS0"},
        device_case{"DeviceNameOnCom2", COM2, "null", "/dev/ttyS1"},
        device_case{"AbsolutePath", COM1, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        device_case{"RelativePath", COM1, "./line", "./line"},
        // The base alone picks the port: a text is never taken for a port name a second time.
        device_case{"Com2TextOnCom1", COM1, "com2", "/dev/ttyS0"},
        device_case{"PathOnCom2", COM2, "/dev/ttyUSB0", "/dev/ttyS1"}),
    case_name());

}  // namespace
