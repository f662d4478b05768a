// hexpush on a pseudo-terminal: the line settings it gives the device, bytes both ways through
// the emulated UART's interrupt path, the exclusive hold, a lost line, and the device's own
// settings given back however the run ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <termios.h>

#include "tests/support/child_process.h"
#include "tests/support/pty_pair.h"

namespace {

const std::vector<uint8_t> SYNC = {0xEA};

bool same_settings(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

struct speed_case {
    const char* speed_word;
    unsigned long baud;
};

class LineSettingsTest : public testing::TestWithParam<speed_case> {};

TEST_P(LineSettingsTest, DeviceIsRaw8N2AtTheChosenSpeedAndGivenBackAfterABreak) {
    pty_pair line;
    struct termios original = line.settings();
    child_process hexpush(HEXPUSH_BINARY, {"-P" + line.slave_path(), GetParam().speed_word, "x"});
    ASSERT_EQ(line.receive(1, 5.0), SYNC) << hexpush.err();

    struct termios t = line.settings();
    EXPECT_EQ(line.speed(), GetParam().baud);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP));
    EXPECT_FALSE(t.c_oflag & OPOST);

    hexpush.signal(SIGTERM);
    ASSERT_TRUE(hexpush.wait(5.0));
    EXPECT_EQ(hexpush.end_signal(), SIGTERM);
    // What was printed before the break is on standard output.
    EXPECT_NE(hexpush.out().find("\nLooking for bootloader - "), std::string::npos);
    EXPECT_TRUE(same_settings(line.settings(), original));
}

INSTANTIATE_TEST_SUITE_P(Speeds, LineSettingsTest,
                         testing::Values(speed_case{"-S9600", 9600}, speed_case{"-S115200", 115200},
                                         speed_case{"-S14400", 14400}, speed_case{"-S300", 57600}));

TEST(HostDeviceTest, BytesCrossBothWaysAndTheRunEndsWithTheDeviceGivenBack) {
    pty_pair line;
    struct termios original = line.settings();
    child_process hexpush(HEXPUSH_BINARY, {"-P" + line.slave_path(), "/nonexistent/file.hex"});
    ASSERT_EQ(line.receive(1, 5.0), SYNC);
    line.send({0xEB});
    ASSERT_TRUE(hexpush.wait(5.0));
    EXPECT_EQ(hexpush.exit_status(), 1);
    EXPECT_NE(hexpush.out().find(". - OK\n"), std::string::npos) << hexpush.out();
    EXPECT_EQ(hexpush.err(), "Can't open hex file: /nonexistent/file.hex\n");
    EXPECT_TRUE(same_settings(line.settings(), original));
}

TEST(HostDeviceTest, ASecondProgramCannotTakeAPortThatIsHeld) {
    pty_pair line;
    child_process first(HEXPUSH_BINARY, {"-P" + line.slave_path(), "x"});
    ASSERT_EQ(line.receive(1, 5.0), SYNC);

    child_process second(HEXPUSH_BINARY, {"-P" + line.slave_path(), "x"});
    ASSERT_TRUE(second.wait(5.0));
    EXPECT_EQ(second.exit_status(), 1);
    EXPECT_EQ(second.err(), "Serial port " + line.slave_path() + " is in use by another program\n");

    first.signal(SIGINT);
    ASSERT_TRUE(first.wait(5.0));
    EXPECT_EQ(first.end_signal(), SIGINT);
    // The hold ends with the first run: the port can be taken again at once.
    child_process third(HEXPUSH_BINARY, {"-P" + line.slave_path(), "x"});
    EXPECT_EQ(line.receive(1, 5.0), SYNC) << third.err();
}

TEST(HostDeviceTest, ALineThatGoesAwayDuringAWaitIsReportedAsLost) {
    pty_pair line;
    child_process hexpush(HEXPUSH_BINARY, {"-P" + line.slave_path(), "x"});
    ASSERT_EQ(line.receive(1, 5.0), SYNC);
    line.close_master();
    ASSERT_TRUE(hexpush.wait(5.0));
    EXPECT_EQ(hexpush.exit_status(), 1);
    EXPECT_EQ(hexpush.err(), "Lost serial port " + line.slave_path() + ": the line hung up\n");
}

struct refusal_case {
    const char* name;
    std::string port;
    std::string message;
};

class RefusedPortTest : public testing::TestWithParam<refusal_case> {};

TEST_P(RefusedPortTest, EndsWithItsMessageAndStatus1) {
    child_process hexpush(HEXPUSH_BINARY, {"-P" + GetParam().port, "x"});
    ASSERT_TRUE(hexpush.wait(5.0));
    EXPECT_EQ(hexpush.exit_status(), 1);
    EXPECT_EQ(hexpush.err(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, RefusedPortTest,
    testing::Values(refusal_case{"Missing", "/dev/hexpush-no-such-port",
                                 "Can't open serial port /dev/hexpush-no-such-port: No such file "
                                 "or directory\n"},
                    refusal_case{"NotATerminal", "/dev/null", "Not a serial port: /dev/null\n"}),
    [](const testing::TestParamInfo<refusal_case>& info) { return info.param.name; });

}  // namespace
