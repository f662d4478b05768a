// The terminal that hexpush runs on is never taken for the serial port: named as /dev/tty or by
// its own path while it is the session's controlling terminal, or sitting on standard input or
// output, it is refused with its own message and status 1, its settings untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "tests/support/case_names.h"
#include "tests/support/pty_pair.h"

namespace {

enum class holds { controlling_terminal, standard_input, standard_output };

struct own_terminal_case {
    const char* name;
    holds how;
    bool by_dev_tty;  // -P/dev/tty instead of the terminal's own path
};

void PrintTo(const own_terminal_case& c, std::ostream* os) {
    *os << c.name;
}

struct run_result {
    int status = -1;
    std::string err;
};

// Runs hexpush in a session of its own whose terminal is line, as the case says; standard
// error is gathered.
run_result run_on_terminal(const own_terminal_case& c, const pty_pair& line) {
    int err_pipe[2];
    if (pipe(err_pipe) != 0)
        return {};
    const std::string port = c.by_dev_tty ? "/dev/tty" : line.slave_path();
    const std::string word = "-P" + port;
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int null_fd = open("/dev/null", O_RDWR);
        int terminal = open(line.slave_path().c_str(), O_RDWR | O_NOCTTY);
        if (null_fd < 0 || terminal < 0)
            _exit(126);
        if (c.how == holds::controlling_terminal && ioctl(terminal, TIOCSCTTY, 0) != 0)
            _exit(125);
        dup2(c.how == holds::standard_input ? terminal : null_fd, STDIN_FILENO);
        dup2(c.how == holds::standard_output ? terminal : null_fd, STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        close(terminal);
        close(null_fd);
        alarm(5);  // a run that took the terminal would search for ever
        execl(HEXPUSH_BINARY, HEXPUSH_BINARY, word.c_str(), "x.hex", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err_pipe[1]);
    run_result result;
    char buffer[256];
    for (ssize_t n; (n = read(err_pipe[0], buffer, sizeof buffer)) > 0;)
        result.err.append(buffer, static_cast<size_t>(n));
    close(err_pipe[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

bool same_settings(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

class OwnTerminalTest : public testing::TestWithParam<own_terminal_case> {};

TEST_P(OwnTerminalTest, IsRefusedBeforeAnythingIsChanged) {
    const own_terminal_case& c = GetParam();
    pty_pair line;
    const struct termios before = line.settings();
    const run_result run = run_on_terminal(c, line);
    const std::string port = c.by_dev_tty ? "/dev/tty" : line.slave_path();
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "Serial port " + port + " is this program's own terminal\n");
    EXPECT_TRUE(same_settings(line.settings(), before));
    int fd = open(line.slave_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0) << "the terminal was left in exclusive mode";
    int exclusive = -1;
    EXPECT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "the terminal was left in exclusive mode";
    close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, OwnTerminalTest,
    testing::Values(
        own_terminal_case{"ControllingTerminalAsDevTty", holds::controlling_terminal, true},
        own_terminal_case{"ControllingTerminalByItsPath", holds::controlling_terminal, false},
        own_terminal_case{"TerminalOnStandardInput", holds::standard_input, false},
        own_terminal_case{"TerminalOnStandardOutput", holds::standard_output, false}),
    case_name());

}  // namespace
