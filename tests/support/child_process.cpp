// Child processes for tests (see child_process.h).
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>

#include "simulators/common/monotonic_seconds.h"

namespace {

// The programs under test start from the environment the tests give them: a developer's own
// HEXPUSH_OPTIONS would change every run's settings, so it is dropped when the test program
// starts (a test that wants the variable sets it for its run).
[[maybe_unused]] const bool own_options_dropped = unsetenv("HEXPUSH_OPTIONS") == 0;

}  // namespace

child_process::child_process(const std::string& program, const std::vector<std::string>& args,
                             bool own_group)
    : own_group_(own_group) {
    // Close-on-exec, so that no other child holds them: one started later, or at the same
    // moment by another thread, would keep this one's output open after it ended, and its end
    // would not be seen until that other child ended too. The child's dup2 onto 0, 1 and 2
    // gives it its own copies without the flag.
    int out_pipe[2], err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0)
        return;
    if (pipe2(err_pipe, O_CLOEXEC) != 0) {
        close(out_pipe[0]);
        close(out_pipe[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        if (own_group)
            setpgid(0, 0);
        int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        dup2(null_fd, 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        // A descriptor that dup2 met in place keeps its flag: 0, 1 and 2 must stay open.
        for (int fd : {0, 1, 2})
            fcntl(fd, F_SETFD, 0);
        // A test runner may have left these signals ignored or blocked; the child starts clean.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            ::signal(s, SIG_DFL);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (own_group && pid_ > 0)
        setpgid(pid_, pid_);  // set on both sides, so that it holds before either goes on
    close(out_pipe[1]);
    close(err_pipe[1]);
    out_fd_ = out_pipe[0];
    err_fd_ = err_pipe[0];
}

child_process::~child_process() {
    if (pid_ > 0 && !reap(false)) {
        kill_all();
        reap(true);
    } else if (pid_ > 0 && own_group_) {
        kill(-pid_, SIGKILL);  // whatever of the group outlived the child
    }
    if (out_fd_ >= 0)
        close(out_fd_);
    if (err_fd_ >= 0)
        close(err_fd_);
}

void child_process::kill_all() {
    kill(own_group_ ? -pid_ : pid_, SIGKILL);
}

void child_process::signal(int signal_number) {
    if (pid_ > 0 && !exited_ && end_signal_ == 0)
        kill(pid_, signal_number);
}

void child_process::pump(int timeout_ms) {
    struct pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0)
        return;
    char buffer[4096];
    for (int i = 0; i < 2; i++) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
            continue;
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0)
            (i == 0 ? out_ : err_).append(buffer, static_cast<size_t>(n));
        if (n == 0) {
            close(fds[i].fd);
            (i == 0 ? out_fd_ : err_fd_) = -1;
        }
    }
}

bool child_process::has_ended() {
    return reap(false);
}

bool child_process::reap(bool block) {
    if (exited_ || end_signal_ != 0)
        return true;
    int status = 0;
    pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (r != pid_)
        return false;
    if (WIFEXITED(status)) {
        exited_ = true;
        exit_status_ = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end_signal_ = WTERMSIG(status);
    }
    return true;
}

bool child_process::wait(double seconds) {
    double end = monotonic_seconds() + seconds;
    while (out_fd_ >= 0 || err_fd_ >= 0) {
        double left = end - monotonic_seconds();
        if (left <= 0)
            break;
        pump(static_cast<int>(left * 1000) + 1);
    }
    while (!reap(false)) {
        if (monotonic_seconds() >= end) {
            kill_all();
            reap(true);
            return false;
        }
        usleep(1000);
    }
    return true;
}

bool child_process::wait_for_output(const std::string& text, double seconds) {
    double end = monotonic_seconds() + seconds;
    while (out_.find(text) == std::string::npos) {
        double left = end - monotonic_seconds();
        if (left <= 0 || out_fd_ < 0)
            return out_.find(text) != std::string::npos;
        pump(static_cast<int>(left * 1000) + 1);
    }
    return true;
}
