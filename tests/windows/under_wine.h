// The tests' view of hexpush.exe under wine: a fixture that skips with the reason when Windows
// programs cannot run here and otherwise holds a COM port of the test's own, and a run of the
// program to its end on a device mapped to that port.
#ifndef HEXPUSH_TESTS_WINDOWS_UNDER_WINE_H
#define HEXPUSH_TESTS_WINDOWS_UNDER_WINE_H

#include <gtest/gtest.h>
#include <termios.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/crlf.h"
#include "tests/support/session.h"
#include "tests/support/wine_program.h"

// Generous: a run under wine that takes this long hangs.
constexpr double WINE_RUN_SECONDS = 60.0;

// The settings of a line that a Windows program can set and put back, as a pseudo-terminal under
// wine shows them: the speed, the character size, the stop bits and the parity. The rest of the
// terminal's modes (raw or cooked, echo, CLOCAL) have no place in a port's state on Windows, and
// wine leaves them as it sets them at the open.
inline bool same_port_settings(const struct termios& a, const struct termios& b) {
    const tcflag_t frame = CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS;
    return (a.c_cflag & frame) == (b.c_cflag & frame) && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

template <typename Base = testing::Test>
class under_wine : public Base {
  protected:
    void SetUp() override {
        const std::string reason = wine_program::missing(HEXPUSH_EXE);
        if (!reason.empty())
            GTEST_SKIP() << reason;
        wine_ = std::make_unique<wine_program>(WINE_PREFIX, HEXPUSH_EXE);
        ASSERT_FALSE(wine_->port().empty()) << "no COM port left for the test";
    }

    // "\\.\COM20": the port's device name, as the program reports it.
    std::string device_name() const { return "\\\\.\\" + wine_->port(); }

    // Runs hexpush.exe with args, the test's port mapped onto device (none when it is empty).
    run_result run(const std::string& device, const std::vector<std::string>& args,
                   double seconds = WINE_RUN_SECONDS) {
        child_process& exe = wine_->start(device, args);
        EXPECT_TRUE(wine_->finish(seconds)) << "hexpush.exe did not end in " << seconds << " s";
        run_result result;
        result.status = exe.exited() ? exe.exit_status() : -1;
        result.signal = exe.end_signal();
        result.out = exe.out();
        result.err = exe.err();
        return result;
    }

    std::unique_ptr<wine_program> wine_;
};

#endif
