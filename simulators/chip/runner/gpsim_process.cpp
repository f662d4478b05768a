// Running gpsim (see gpsim_process.h).
#include "simulators/chip/runner/gpsim_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "simulators/chip/link_contract.h"

namespace chip {

namespace {

void close_fd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

}  // namespace

gpsim_process::gpsim_process(const std::string& script, const std::vector<std::string>& environment,
                             const std::string& output_file) {
    int input[2], requests[2], answers[2];
    if (pipe2(input, O_CLOEXEC) != 0)
        return;
    if (pipe2(requests, O_CLOEXEC) != 0) {
        close(input[0]), close(input[1]);
        return;
    }
    if (pipe2(answers, O_CLOEXEC) != 0) {
        close(input[0]), close(input[1]), close(requests[0]), close(requests[1]);
        return;
    }
    const int output = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);
        // gpsim goes with hexpush-chip, however that ends: left alone, at the end of its
        // input, it would spin for ever.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(input[0], STDIN_FILENO);
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        // The module's two pipes stay open across exec; the rest are closed by it.
        const int requests_fd = dup(requests[0]);
        const int answers_fd = dup(answers[1]);
        setenv(link::REQUESTS_FD, std::to_string(requests_fd).c_str(), 1);
        setenv(link::ANSWERS_FD, std::to_string(answers_fd).c_str(), 1);
        for (const std::string& setting : environment)
            putenv(const_cast<char*>(setting.c_str()));
        execlp("gpsim", "gpsim", "-i", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    close(requests[0]);
    close(answers[1]);
    if (output >= 0)
        close(output);
    input_fd_ = input[1];
    requests_fd_ = requests[1];
    answers_fd_ = answers[0];
    if (pid_ < 0) {
        close_fd(input_fd_);
        close_fd(requests_fd_);
        close_fd(answers_fd_);
    }
}

gpsim_process::~gpsim_process() {
    if (pid_ > 0)
        wait(0);
    close_fd(input_fd_);
    close_fd(requests_fd_);
    close_fd(answers_fd_);
}

void gpsim_process::command(const std::string& line) {
    const std::string text = line + "\n";
    if (input_fd_ >= 0 && write(input_fd_, text.data(), text.size()) < 0)
        close_fd(input_fd_);
}

void gpsim_process::request(char what) {
    if (requests_fd_ >= 0 && write(requests_fd_, &what, 1) < 0)
        close_fd(requests_fd_);
}

bool gpsim_process::read_answers() {
    char buffer[512];
    const ssize_t n = read(answers_fd_, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    answers_.append(buffer, static_cast<size_t>(n));
    return true;
}

bool gpsim_process::next_answer(std::string& line) {
    const size_t end = answers_.find('\n');
    if (end == std::string::npos)
        return false;
    line = answers_.substr(0, end);
    answers_.erase(0, end + 1);
    return true;
}

int gpsim_process::wait(double seconds) {
    if (pid_ <= 0)
        return -1;
    const pid_t pid = pid_;
    pid_ = -1;
    int status = 0;
    for (double waited = 0;; waited += 0.01) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0)
            return -1;
        if (waited >= seconds) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        const timespec pause = {0, 10000000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace chip
