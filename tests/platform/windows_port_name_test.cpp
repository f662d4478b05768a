// The Windows device behind the UART that the program chose: COM2's registers are \\.\COM2; on
// COM1's, "COMn" or "\\.\COMn" in any case and with any number is that port, anything else
// \\.\COM1. The rule calls nothing of Windows, so it is checked on every build.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/port_name.h"
#include "tests/platform/device_case.h"
#include "tests/support/case_names.h"

namespace {

class WindowsPortNameTest : public testing::TestWithParam<device_case> {};

TEST_P(WindowsPortNameTest, MapsTheChosenUartToItsDevice) {
    const device_case& c = GetParam();
    EXPECT_EQ(windows_device_for_port(c.base, c.port_text), c.device);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, WindowsPortNameTest,
    testing::Values(
        // What the program asks for from its own port texts.
        device_case{"Com2", COM2, "com2", R"(\\.\COM2)"},
        device_case{"Com2UpperCase", COM2, "COM2", R"(\\.\COM2)"},
        device_case{"DefaultCom1", COM1, "com1", R"(\\.\COM1)"},
        device_case{"EmptyText", COM1, "", R"(\\.\COM1)"},
        // A port by its number, in any case, COM10 and above included, on COM1's registers.
        device_case{"Com7", COM1, "COM7", R"(\\.\COM7)"},
        device_case{"Com12LowerCase", COM1, "com12", R"(\\.\COM12)"},
        device_case{"Com256MixedCase", COM1, "cOm256", R"(\\.\COM256)"},
        device_case{"Com2MixedCaseOnCom1", COM1, "Com2", R"(\\.\COM2)"},
        device_case{"DevicePath", COM1, R"(\\.\COM15)", R"(\\.\COM15)"},
        device_case{"DevicePathLowerCase", COM1, R"(\\.\com3)", R"(\\.\COM3)"},
        // Anything else is the first port.
        device_case{"NoNumber", COM1, "COM", R"(\\.\COM1)"},
        device_case{"TrailingText", COM1, "COM3x", R"(\\.\COM1)"},
        device_case{"SignedNumber", COM1, "COM-3", R"(\\.\COM1)"},
        device_case{"OtherDevice", COM1, "LPT1", R"(\\.\COM1)"},
        device_case{"PosixPath", COM1, "/dev/ttyUSB0", R"(\\.\COM1)"},
        device_case{"ForwardSlashPrefix", COM1, "//./COM4", R"(\\.\COM1)"},
        // The base alone picks COM2: the text is not read for it a second time.
        device_case{"NumberedTextOnCom2", COM2, "COM9", R"(\\.\COM2)"}),
    case_name());

}  // namespace
