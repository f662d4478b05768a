// A bare -P name that is no serial port, end to end: a device's name that names nothing under
// /dev, and a device there of another kind, each end the run with the message that names
// /dev/NAME and status 1, before the search, and with nothing opened: the run never falls back
// to another port, and the device named is left unopened.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "tests/support/case_names.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/session.h"

namespace {

struct refused_name_case {
    const char* name;
    const char* port_text;
    std::string message;
    // The device is one that nothing else opens while the tests run, so that any open of it
    // seen during the run is the run's own.
    bool watch_opens;
};

void PrintTo(const refused_name_case& c, std::ostream* os) {
    *os << c.name;
}

// Counts the opens of a file while it lives.
class open_watch {
  public:
    explicit open_watch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, path.c_str(), IN_OPEN), 0) << path;
    }
    ~open_watch() { close(fd_); }
    open_watch(const open_watch&) = delete;
    open_watch& operator=(const open_watch&) = delete;

    int opens() const {
        int count = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = read(fd_, events, sizeof events)) > 0;)
            count += static_cast<int>(n / sizeof(inotify_event));
        return count;
    }

  private:
    int fd_;
};

class RefusedPortNameTest : public testing::TestWithParam<refused_name_case> {};

TEST_P(RefusedPortNameTest, EndsBeforeTheSearchWithTheDeviceNamedAndNothingOpened) {
    const refused_name_case& c = GetParam();
    const std::string device = std::string("/dev/") + c.port_text;
    struct stat st;
    if (c.watch_opens && stat(device.c_str(), &st) != 0)
        GTEST_SKIP() << device << " is not on this system";
    scratch_folder folder("port-name");
    const std::string hex = worked_example_file(folder.path());
    std::unique_ptr<open_watch> watch;
    if (c.watch_opens)
        watch = std::make_unique<open_watch>(device);

    run_result run = run_hexpush({std::string("-P") + c.port_text, hex});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, BANNER);
    EXPECT_EQ(run.err, c.message);
    if (watch != nullptr) {
        EXPECT_EQ(watch->opens(), 0) << device << " was opened";
    }
}

const std::string MISSING = ": No such file or directory\n";

INSTANTIATE_TEST_SUITE_P(
    Names, RefusedPortNameTest,
    testing::Values(
        refused_name_case{"MissingUsbAdapter", "ttyUSBhexpush0",
                          "Can't open serial port /dev/ttyUSBhexpush0" + MISSING, false},
        refused_name_case{"MissingCalloutDevice", "cu.hexpush-no-such-port",
                          "Can't open serial port /dev/cu.hexpush-no-such-port" + MISSING, false},
        refused_name_case{"MissingBluetoothLink", "rfcommhexpush0",
                          "Can't open serial port /dev/rfcommhexpush0" + MISSING, false},
        refused_name_case{"FullDevice", "full", "Not a serial port: /dev/full\n", true},
        refused_name_case{"ControllingTerminal", "tty", "Not a serial port: /dev/tty\n", false},
        refused_name_case{"PseudoTerminalMaster", "ptmx", "Not a serial port: /dev/ptmx\n", false}),
    case_name());

}  // namespace
