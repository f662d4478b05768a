// hexpush on a pseudo-terminal: the line settings it gives the device, bytes both ways through
// the emulated UART's interrupt path, the exclusive hold, a lost line, the device's own
// settings given back however the run ends, and devices it refuses, left as they were.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "tests/support/case_names.h"
#include "tests/support/child_process.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_folder.h"

namespace {

// Runs hexpush as a child process on a pseudo-terminal or on a device with a fault, and checks
// what it sends, prints and returns, and how it leaves the device. Tests on a working line wait
// for the first SYNC byte before they act: by then the child has opened and set up the device, so
// nothing is looked at too early. Settings to compare with are taken before the child starts. For
// the faults, faulty_device sets up the device, and device_state describes it before and after the
// run; the two texts must match.
const std::vector<uint8_t> SYNC = {0xEA};

// Compares field by field, since a memcmp of the whole struct would take in padding bytes too. The
// speed goes through cfgetospeed because systems differ in where they keep it.
bool same_settings(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

struct speed_case {
    const char* speed_word;
    unsigned long baud;
    speed_t constant;  // the termios constant that every tool reads back; 0: the rate has none
};

// "-S300" gives "S300".
std::string name_of(const speed_case& c) {
    return name_part(c.speed_word);
}

void PrintTo(const speed_case& c, std::ostream* os) {
    *os << c.speed_word;
}

class LineSettingsTest : public testing::TestWithParam<speed_case> {};

// The sync gets no answer, so the run is still looking for the bootloader when SIGTERM arrives.
TEST_P(LineSettingsTest, DeviceIsRaw8N2AtTheChosenSpeedAndGivenBackAfterABreak) {
    pty_pair line;
    struct termios original = line.settings();
    child_process hexpush(HEXPUSH_BINARY, {"-P" + line.slave_path(), GetParam().speed_word, "x"});
    ASSERT_EQ(line.receive(1, 5.0), SYNC) << hexpush.err();

    struct termios t = line.settings();
    EXPECT_EQ(line.speed(), GetParam().baud);
    // A rate without a constant, such as 14400, is checked by line.speed() alone.
    if (GetParam().constant != 0) {
        EXPECT_EQ(cfgetospeed(&t), GetParam().constant);
        EXPECT_EQ(cfgetispeed(&t), GetParam().constant);
    }
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    // With ICANON input would wait for a line end, ECHO would send received bytes back, and ISIG
    // would turn some of them into signals.
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    // Each of these would change or swallow binary data: ISTRIP makes 0x6A of 0xEA, ICRNL makes
    // 0x0A of 0x0D, and IXON takes 0x11 and 0x13 as flow control.
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP));
    EXPECT_FALSE(t.c_oflag & OPOST);

    hexpush.signal(SIGTERM);
    ASSERT_TRUE(hexpush.wait(5.0));
    // The run must give the settings back and still end by the signal itself, not by an ordinary
    // exit, so that its parent can tell that it was broken off.
    EXPECT_EQ(hexpush.end_signal(), SIGTERM);
    // What was printed before the break is on standard output.
    EXPECT_NE(hexpush.out().find("\nLooking for bootloader - "), std::string::npos);
    EXPECT_TRUE(same_settings(line.settings(), original));
}

// The last row asks for 300 baud and expects 57600: that word does not set the rate it names.
INSTANTIATE_TEST_SUITE_P(Speeds, LineSettingsTest,
                         testing::Values(speed_case{"-S9600", 9600, B9600},
                                         speed_case{"-S115200", 115200, B115200},
                                         speed_case{"-S14400", 14400, 0},
                                         speed_case{"-S300", 57600, B57600}),
                         named_by_function());

TEST(HostDeviceTest, BytesCrossBothWaysAndTheRunEndsWithTheDeviceGivenBack) {
    pty_pair line;
    struct termios original = line.settings();
    child_process hexpush(HEXPUSH_BINARY, {"-P" + line.slave_path(), "/nonexistent/file.hex"});
    ASSERT_EQ(line.receive(1, 5.0), SYNC);
    // 0xEB is the answer that ends the search. The missing file is reported only after the OK, so
    // its message also shows that the byte came in through the line.
    line.send({0xEB});
    ASSERT_TRUE(hexpush.wait(5.0));
    EXPECT_EQ(hexpush.exit_status(), 1);
    EXPECT_NE(hexpush.out().find(". - OK\n"), std::string::npos) << hexpush.out();
    EXPECT_EQ(hexpush.err(), "Can't open hex file: /nonexistent/file.hex\n");
    EXPECT_TRUE(same_settings(line.settings(), original));
}

TEST(HostDeviceTest, ARunningDownloadHoldsThePortAgainstASecondOne) {
    pty_pair line;
    // Both children are declared after the line and so are destroyed before it. The wait for the
    // sync makes sure that the first one has the port before the second one starts.
    child_process first(HEXPUSH_BINARY, {"-P" + line.slave_path(), "x"});
    ASSERT_EQ(line.receive(1, 5.0), SYNC);

    child_process second(HEXPUSH_BINARY, {"-P" + line.slave_path(), "x"});
    ASSERT_TRUE(second.wait(5.0));
    EXPECT_EQ(second.exit_status(), 1);
    EXPECT_EQ(second.err(), "Serial port " + line.slave_path() + " is in use by another program\n");
    // That the hold ends with the run is shown by the break tests (tests/e2e/break_test.cpp).
}

TEST(HostDeviceTest, ABreakEndsTheRunWhileTheLineTakesNoMoreBytes) {
    pty_pair line;
    struct termios original = line.settings();
    child_process hexpush(HEXPUSH_BINARY, {"-P" + line.slave_path(), "x"});
    ASSERT_EQ(line.receive(1, 5.0), SYNC);
    line.hold_output(true);
    // The next sync cannot leave; hexpush is now waiting to hand it to the device.
    ASSERT_TRUE(line.receive(1, 0.5).empty());
    hexpush.signal(SIGINT);
    // The result is kept and checked only after the output is released, because a failed ASSERT
    // returns at once and would leave the line held.
    bool ended = hexpush.wait(3.0);
    line.hold_output(false);
    ASSERT_TRUE(ended);
    EXPECT_EQ(hexpush.end_signal(), SIGINT);
    EXPECT_TRUE(same_settings(line.settings(), original));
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

// What a test can see of a device without opening it for use: its kind, mode and owners, and
// then its text (a regular file) or its line settings (a terminal).
std::string device_state(const std::string& path) {
    // The mode printed below includes the file type, so a device replaced by a file of another
    // kind shows up as well. A path that is missing both times gives equal texts, which shows that
    // the run created nothing there.
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return "missing";
    std::ostringstream state;
    state << std::oct << st.st_mode << ' ' << std::dec << st.st_uid << ':' << st.st_gid;
    if (S_ISREG(st.st_mode)) {
        std::ifstream in(path);
        state << ' ' << in.rdbuf();
    }
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the terminal from
    // becoming the test's controlling one. For a device such as /dev/null tcgetattr fails, and the
    // text ends with the owners.
    int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    struct termios t;
    if (fd >= 0 && tcgetattr(fd, &t) == 0) {
        state << std::hex << ' ' << t.c_iflag << ' ' << t.c_oflag << ' ' << t.c_cflag << ' '
              << t.c_lflag << ' ' << cfgetispeed(&t) << ' ' << cfgetospeed(&t);
        // unsigned{c} prints the number; a cc_t by itself would go out as a character.
        for (cc_t c : t.c_cc)
            state << ' ' << unsigned{c};
    }
    if (fd >= 0)
        close(fd);
    return state.str();
}

// Each kind needs its case in faulty_device's constructor and a row in the table at the end.
enum class device_kind {
    missing,
    not_a_terminal,
    named_without_dev,
    regular_file,
    held,
    group_may_use,
    owner_only
};

// The device of one case, set up by the test and taken down with it.
struct faulty_device {
    explicit faulty_device(device_kind kind) {
        switch (kind) {
            case device_kind::missing:
                path = "/dev/hexpush-no-such-port";
                break;
            case device_kind::not_a_terminal:
                path = "/dev/null";
                break;
            case device_kind::named_without_dev:
                path = "null";  // /dev/null, by its name there
                break;
            case device_kind::regular_file: {
                folder = std::make_unique<scratch_folder>("port");
                // The text is part of device_state, so even one sync byte written to this file
                // would fail the comparison.
                path = folder->write("port", "not a line\n");
                break;
            }
            case device_kind::held:
                line = std::make_unique<pty_pair>();
                path = line->slave_path();
                // An flock belongs to the open file, not to the process alone, so the lock lasts
                // as long as this descriptor stays open, and the child's own open of the device
                // runs into it.
                holder = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
                EXPECT_EQ(flock(holder, LOCK_EX), 0);
                break;
            case device_kind::group_may_use:
            case device_kind::owner_only:
                // Owned by root and by a group that nobody is not in; only root may run the
                // download as nobody.
                as_nobody = true;
                const struct group* g = getgrnam("dialout");
                // Leaves path and group empty. The test checks for root and for the group, and
                // skips, before it uses either of them.
                if (g == nullptr || geteuid() != 0)
                    break;
                // Copied into a string, as a later getgrnam call may overwrite the entry that g
                // points to.
                group = g->gr_name;
                line = std::make_unique<pty_pair>();
                path = line->slave_path();
                EXPECT_EQ(chown(path.c_str(), 0, g->gr_gid), 0);
                // With 0660 joining the group would give access, with 0600 it would not; the two
                // expected messages differ in just that advice.
                EXPECT_EQ(chmod(path.c_str(), kind == device_kind::owner_only ? 0600 : 0660), 0);
                break;
        }
    }
    ~faulty_device() {
        // The destructor's body runs before the members are destroyed, so the descriptor is closed
        // while the pty_pair still exists.
        if (holder >= 0)
            close(holder);
    }

    std::string path;
    std::string group;
    bool as_nobody = false;
    std::unique_ptr<pty_pair> line;
    std::unique_ptr<scratch_folder> folder;  // holds the regular file
    int holder = -1;
};

struct device_fault_case {
    const char* name;
    device_kind kind;
    // The case that gives the bare name "null" spells out /dev/null here, since PATH would put in
    // the name without its folder.
    std::string message;  // PATH and GROUP stand for the device's path and group
};

void PrintTo(const device_fault_case& c, std::ostream* os) {
    *os << c.name;
}

std::string replaced(std::string text, const std::string& word, const std::string& by) {
    // The search goes on after the inserted text, so a replacement that contains the word is not
    // replaced again. The word must not be empty: an empty one is found at every position and the
    // loop would not end.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
        text.replace(at, word.size(), by);
    return text;
}

const char SETPRIV[] = "/usr/bin/setpriv";

class DeviceFaultTest : public testing::TestWithParam<device_fault_case> {};

TEST_P(DeviceFaultTest, EndsWithItsMessageAndStatus1AndLeavesTheDeviceAsItWas) {
    const device_fault_case& c = GetParam();
    faulty_device device(c.kind);
    if (device.as_nobody && geteuid() != 0)
        GTEST_SKIP() << "running the download as another user needs root";
    if (device.as_nobody && access(SETPRIV, X_OK) != 0)
        GTEST_SKIP() << SETPRIV << " is needed to run the download as another user";
    if (device.as_nobody && device.group.empty())
        GTEST_SKIP() << "no group dialout to give the device";
    // Taken after the constructor has changed owner and mode, so that only what the run does can
    // make a difference.
    const std::string before = device_state(device.path);

    std::vector<std::string> args = {"-P" + device.path, "x"};
    std::string program = HEXPUSH_BINARY;
    if (device.as_nobody) {
        // The options go in front and the program's path after them, so the command reads setpriv,
        // options, hexpush, -P and the device, x. This has to come before program is overwritten
        // below. --clear-groups drops the groups inherited from root, which might otherwise open
        // the device to the child.
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
        program = SETPRIV;
    }
    child_process hexpush(program, args);
    ASSERT_TRUE(hexpush.wait(5.0));
    // setpriv ends with 126 or 127 when it could not start the program, for example from a build
    // folder closed to nobody. That says nothing about the device, so the case is skipped;
    // hexpush's own status here is 1.
    if (device.as_nobody && (hexpush.exit_status() == 126 || hexpush.exit_status() == 127))
        GTEST_SKIP() << "nobody may not run " << HEXPUSH_BINARY << ": " << hexpush.err();
    EXPECT_EQ(hexpush.exit_status(), 1);
    // Every place is filled in, so GROUP becomes dialout both in the sentence and in the usermod
    // command.
    EXPECT_EQ(hexpush.err(),
              replaced(replaced(c.message, "PATH", device.path), "GROUP", device.group));
    EXPECT_EQ(device_state(device.path), before);
}

// Both permission cases begin with this line and differ in the advice after it. It is a
// std::string because + cannot join two literals.
const std::string DENIED = "Can't open serial port PATH: Permission denied\n";

// The first five cases run as any user; the two permission cases need root, setpriv and a group
// dialout, and are skipped without them.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceFaultTest,
    testing::Values(
        device_fault_case{"Missing", device_kind::missing,
                          "Can't open serial port PATH: No such file or directory\n"},
        device_fault_case{"NotATerminal", device_kind::not_a_terminal, "Not a serial port: PATH\n"},
        device_fault_case{"NotATerminalNamedWithoutDev", device_kind::named_without_dev,
                          "Not a serial port: /dev/null\n"},
        device_fault_case{"RegularFile", device_kind::regular_file, "Not a serial port: PATH\n"},
        device_fault_case{"HeldByAnotherProgram", device_kind::held,
                          "Serial port PATH is in use by another program\n"},
        device_fault_case{"PermissionThroughTheGroup", device_kind::group_may_use,
                          DENIED + "PATH belongs to the group GROUP: add yourself to it (sudo "
                                   "usermod -aG GROUP $USER) and log in again\n"},
        // Joining the group would not help: its members may not use the device either.
        device_fault_case{"PermissionForTheOwnerOnly", device_kind::owner_only,
                          DENIED + "Ask for read and write access to PATH, or run with a user "
                                   "that has it\n"}),
    case_name());

}  // namespace
