// Breaks in every phase: hexpush on a pseudo-terminal whose far end the test plays as the
// bootloader up to the phase, then SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE. The run must end
// by that signal, with what it printed on standard output, the device's own settings back and
// the port free.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/break_console.h"
#include "tests/support/case_names.h"
#include "tests/support/pty_bootloader.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/session.h"

namespace {

// The device has its own settings back, is not left exclusive, and a second run can take it.
void expect_device_given_back(pty_pair& line, const struct termios& original) {
    EXPECT_TRUE(same_settings(line.settings(), original));
    int fd = open(line.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
#ifdef TIOCGEXCL
    int exclusive = -1;
    EXPECT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "the device was left in exclusive mode";
#endif
    close(fd);

    // The port can be taken again at once: a second run sends its first sync.
    line.receive(4096, 0.1);
    child_process second(HEXPUSH_BINARY, {"-P" + line.slave_path(), "x"});
    EXPECT_EQ(line.receive(1, 5.0), std::vector<uint8_t>{0xEA}) << second.err();
}

// Each signal is sent in each phase: the table of signals times the table of phases.
struct break_signal {
    const char* name;
    int number;
};

struct break_phase {
    const char* name;
    phase when;
};

using break_case = std::tuple<break_signal, break_phase>;

void PrintTo(const break_case& c, std::ostream* os) {
    *os << combined_case_name::joined_case_names(c);
}

class BreakTest : public testing::TestWithParam<break_case> {
  protected:
    // SIGQUIT's default action writes a core file, which a break test has no use for.
    static void SetUpTestSuite() {
        struct rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
    }
};

TEST_P(BreakTest, EndsByTheSignalWithOutputFlushedDeviceRestoredAndPortFree) {
    const break_signal& by = std::get<break_signal>(GetParam());
    const break_phase& in = std::get<break_phase>(GetParam());
    pty_pair line;
    const struct termios original = line.settings();
    scratch_folder folder("break");
    child_process hexpush(HEXPUSH_BINARY,
                          {"-P" + line.slave_path(), worked_example_file(folder.path())});
    ASSERT_TRUE(play_until(in.when, line)) << hexpush.err();

    hexpush.signal(by.number);
    ASSERT_TRUE(hexpush.wait(3.0));
    EXPECT_EQ(hexpush.end_signal(), by.number) << hexpush.err();
    EXPECT_EQ(hexpush.err(), "");
    size_t dots;
    EXPECT_EQ(without_search_dots(after_banner(hexpush.out()), &dots), console_broken_in(in.when));
    EXPECT_GE(dots, 1u);
    expect_device_given_back(line, original);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, BreakTest,
    testing::Combine(testing::Values(break_signal{"Sigint", SIGINT},
                                     break_signal{"Sigterm", SIGTERM},
                                     break_signal{"Sighup", SIGHUP},
                                     break_signal{"Sigquit", SIGQUIT},
                                     break_signal{"Sigpipe", SIGPIPE}),
                     testing::Values(break_phase{"WhileSearching", phase::search},
                                     break_phase{"WhileWaitingForABlock", phase::block_reply},
                                     break_phase{"WhileWaitingForTheStart", phase::run_reply})),
    combined_case_name());

// Standard output piped to a reader that goes away while the search runs, as `hexpush ... | head
// -1` does: the next dot raises SIGPIPE, and the run ends by it with the device given back.
TEST(BreakByAGoneReaderTest, EndsBySigpipeWithTheDeviceGivenBack) {
    pty_pair line;
    const struct termios original = line.settings();
    int out_pipe[2];
    ASSERT_EQ(pipe(out_pipe), 0);
    pid_t pid = fork();
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        close(out_pipe[0]);
        signal(SIGPIPE, SIG_DFL);
        const std::string port = "-P" + line.slave_path();
        execl(HEXPUSH_BINARY, HEXPUSH_BINARY, port.c_str(), "x.hex", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out_pipe[1]);
    ASSERT_EQ(line.receive(1, 5.0), std::vector<uint8_t>{0xEA});
    close(out_pipe[0]);

    int status = 0;
    for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; i++)
        line.receive(64, 0.01);  // the search goes on until its next dot meets the gone reader
    if (!WIFSIGNALED(status) && !WIFEXITED(status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the run went on with its reader gone";
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    expect_device_given_back(line, original);
}

}  // namespace
