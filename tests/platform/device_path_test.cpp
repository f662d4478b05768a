// The device behind the UART that the program chose, on a tree of device files and terminals of
// the test's own (the rule takes its folders, so the table runs as any user): the second port's
// UART is ttyS1; the first one's is the port text when that is a path, the serial port that a
// bare name names, else ttyS0. A bare name that is no serial port (a console, a virtual terminal,
// a device of another kind, a folder, a link out of the device folder) is refused without being
// opened, and so is a missing one that looks like a device's name. The base decides between the
// two ports; the text is read only for a device.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/posix/port_device.h"
#include "tests/platform/device_case.h"
#include "tests/support/case_names.h"
#include "tests/support/scratch_folder.h"

namespace {

// A device folder and a list of terminals as Linux has them: a FIFO stands for each device file
// (the rule opens nothing, so the kind does not matter to it), and a terminal with hardware
// behind it has a "device" entry.
class device_tree {
    scratch_folder scratch_{"devices"};  // first: the folders below are made in it

  public:
    device_tree() : dev_(scratch_.file("dev")), tty_class_(scratch_.file("tty")) {
        for (const std::string& folder : {dev_, tty_class_, dev_ + "/pts", scratch_.file("other")})
            EXPECT_EQ(mkdir(folder.c_str(), 0755), 0) << folder;
        for (const char* port : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM0", "rfcomm0"})
            add_terminal(port, true);
        for (const char* terminal : {"tty", "tty0", "tty1", "console", "ptmx"})
            add_terminal(terminal, false);
        for (const char* other : {"null", "full", "kmsg", "pts/0", "../other/ttyUSB0",
                                  "cu.usbserial-1410", "tty.usbserial-1410", "ttys000"})
            add_device(other);
        add_link("pic-programmer", "ttyUSB0");    // a udev name for an adapter
        add_link("stdin", "pts/0");               // into a folder under the device folder
        add_link("outside", "../other/ttyUSB0");  // out of the device folder
        add_link("ttyGone", "ttyUSB9");           // to nothing
    }

    const std::string& dev() const { return dev_; }
    const std::string& tty_class() const { return tty_class_; }

  private:
    void add_device(const std::string& name) {
        const std::string path = dev_ + "/" + name;
        EXPECT_EQ(mkfifo(path.c_str(), 0666), 0) << path;
    }
    void add_terminal(const std::string& name, bool with_hardware) {
        add_device(name);
        const std::string entry = tty_class_ + "/" + name;
        EXPECT_EQ(mkdir(entry.c_str(), 0755), 0) << entry;
        if (with_hardware) {
            EXPECT_EQ(mkdir((entry + "/device").c_str(), 0755), 0) << entry;
        }
    }
    void add_link(const std::string& name, const std::string& target) {
        const std::string path = dev_ + "/" + name;
        EXPECT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
    }

    std::string dev_;
    std::string tty_class_;
};

// What a case expects: the device (DEV stands for the tree's device folder) and, when the text
// is refused, why.
struct port_case {
    const char* name;
    uint16_t base;
    const char* port_text;
    const char* device;
    line_open_status refusal;
};

void PrintTo(const port_case& c, std::ostream* os) {
    *os << c.name;
}

constexpr line_open_status OPENED = line_open_status::opened;
constexpr line_open_status MISSING = line_open_status::cannot_open;
constexpr line_open_status NOT_A_PORT = line_open_status::not_a_serial_port;

class PortDeviceTest : public testing::TestWithParam<port_case> {
  protected:
    void expect_chosen(const device_folders& folders) {
        const port_case& c = GetParam();
        const port_device chosen = device_for_port(c.base, c.port_text, folders);
        std::string expected = c.device;
        if (expected.compare(0, 4, "DEV/") == 0)
            expected.replace(0, 3, folders.dev);
        EXPECT_EQ(chosen.path, expected);
        EXPECT_EQ(chosen.refusal, c.refusal);
        if (c.refusal == MISSING) {
            EXPECT_EQ(chosen.error, ENOENT) << strerror(chosen.error);
        }
    }

    device_tree tree;
};

// Linux: a serial port is a terminal in the tty class with hardware behind it.
class DevicePathTest : public PortDeviceTest {};

TEST_P(DevicePathTest, MapsTheChosenUartToItsDevice) {
    expect_chosen({tree.dev(), tree.tty_class()});
}

INSTANTIATE_TEST_SUITE_P(
    Ports, DevicePathTest,
    testing::Values(
        // What the program asks for from its port texts.
        port_case{"Com2LowerCase", COM2, "com2", "DEV/ttyS1", OPENED},
        port_case{"Com2UpperCase", COM2, "COM2", "DEV/ttyS1", OPENED},
        port_case{"Com1", COM1, "com1", "DEV/ttyS0", OPENED},
        port_case{"Com1UpperCase", COM1, "COM1", "DEV/ttyS0", OPENED},
        port_case{"EmptyText", COM1, "", "DEV/ttyS0", OPENED},
        port_case{"Com2MixedCaseIsCom1", COM1, "Com2", "DEV/ttyS0", OPENED},
        port_case{"Com3IsCom1", COM1, "com3", "DEV/ttyS0", OPENED},
        port_case{"NoSuchDeviceUnderDev", COM1, "hexpush-no-such-port", "DEV/ttyS0", OPENED},
        port_case{"DevItself", COM1, ".", "DEV/ttyS0", OPENED},
        port_case{"ParentOfDev", COM1, "..", "DEV/ttyS0", OPENED},
        port_case{"AbsolutePath", COM1, "/dev/ttyUSB0", "/dev/ttyUSB0", OPENED},
        port_case{"RelativePath", COM1, "./line", "./line", OPENED},
        // The base alone picks the port: a text is never taken for a port name a second time.
        port_case{"Com2TextOnCom1", COM1, "com2", "DEV/ttyS0", OPENED},
        port_case{"PathOnCom2", COM2, "/dev/ttyUSB0", "DEV/ttyS1", OPENED},
        port_case{"DeviceNameOnCom2", COM2, "ttyUSB0", "DEV/ttyS1", OPENED},
        // A bare name of a serial port under /dev is that port, also through a link there.
        port_case{"UsbAdapter", COM1, "ttyUSB0", "DEV/ttyUSB0", OPENED},
        port_case{"CdcAcmDevice", COM1, "ttyACM0", "DEV/ttyACM0", OPENED},
        port_case{"BuiltInPortByName", COM1, "ttyS1", "DEV/ttyS1", OPENED},
        port_case{"BluetoothLink", COM1, "rfcomm0", "DEV/rfcomm0", OPENED},
        port_case{"LinkToASerialPort", COM1, "pic-programmer", "DEV/pic-programmer", OPENED},
        // A device's name that names nothing is refused, never another port.
        port_case{"MissingUsbAdapter", COM1, "ttyUSB1", "DEV/ttyUSB1", MISSING},
        port_case{"MissingCalloutDevice", COM1, "cu.usbmodem1", "DEV/cu.usbmodem1", MISSING},
        port_case{"MissingBluetoothLink", COM1, "rfcomm1", "DEV/rfcomm1", MISSING},
        port_case{"LinkToNothing", COM1, "ttyGone", "DEV/ttyGone", MISSING},
        // Terminals without hardware, other devices and other files are never opened.
        port_case{"ControllingTerminal", COM1, "tty", "DEV/tty", NOT_A_PORT},
        port_case{"VirtualTerminal", COM1, "tty1", "DEV/tty1", NOT_A_PORT},
        port_case{"CurrentVirtualTerminal", COM1, "tty0", "DEV/tty0", NOT_A_PORT},
        port_case{"SystemConsole", COM1, "console", "DEV/console", NOT_A_PORT},
        port_case{"PseudoTerminalMaster", COM1, "ptmx", "DEV/ptmx", NOT_A_PORT},
        port_case{"NullDevice", COM1, "null", "DEV/null", NOT_A_PORT},
        port_case{"FullDevice", COM1, "full", "DEV/full", NOT_A_PORT},
        port_case{"KernelLog", COM1, "kmsg", "DEV/kmsg", NOT_A_PORT},
        port_case{"MacOsNameOnLinux", COM1, "cu.usbserial-1410", "DEV/cu.usbserial-1410",
                  NOT_A_PORT},
        port_case{"FolderUnderDev", COM1, "pts", "DEV/pts", NOT_A_PORT},
        port_case{"LinkIntoAFolderUnderDev", COM1, "stdin", "DEV/stdin", NOT_A_PORT},
        port_case{"LinkOutOfDev", COM1, "outside", "DEV/outside", NOT_A_PORT}),
    case_name());

// macOS: no list of terminals; a serial port is one that its driver named cu.NAME or tty.NAME.
class MacOsDevicePathTest : public PortDeviceTest {};

TEST_P(MacOsDevicePathTest, MapsTheChosenUartToItsDevice) {
    expect_chosen({tree.dev(), ""});
}

INSTANTIATE_TEST_SUITE_P(
    Ports, MacOsDevicePathTest,
    testing::Values(
        port_case{"Com1", COM1, "com1", "DEV/ttyS0", OPENED},
        port_case{"CalloutDevice", COM1, "cu.usbserial-1410", "DEV/cu.usbserial-1410", OPENED},
        port_case{"DialInDevice", COM1, "tty.usbserial-1410", "DEV/tty.usbserial-1410", OPENED},
        port_case{"MissingCalloutDevice", COM1, "cu.usbmodem1", "DEV/cu.usbmodem1", MISSING},
        port_case{"PseudoTerminal", COM1, "ttys000", "DEV/ttys000", NOT_A_PORT},
        port_case{"SystemConsole", COM1, "console", "DEV/console", NOT_A_PORT},
        port_case{"LinkOutOfDev", COM1, "outside", "DEV/outside", NOT_A_PORT}),
    case_name());

}  // namespace
