// bench-cpu-time FILE COMMAND [ARG]...: runs COMMAND and writes to FILE one line, "WALL_US
// CPU_US": the microseconds from just before its start to its end, and the CPU time (user and
// system) that the command's own process used, as wait4() reports it. That time is the
// scheduler's exact account of the process, not a count of clock ticks as /proc/PID/stat gives,
// and it leaves out every other process, the far end of the line included. Standard input, output
// and error pass through; the exit status is the command's, or 128 + the signal that ended it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

long long microseconds(const timeval& t) {
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Usage: bench-cpu-time FILE COMMAND [ARG]...\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "bench-cpu-time: can't start %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "bench-cpu-time: can't run %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "bench-cpu-time: wait4: %s\n", std::strerror(errno));
            return 1;
        }
    }
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr ||
        std::fprintf(out, "%lld %lld\n", static_cast<long long>(wall.count()),
                     microseconds(usage.ru_utime) + microseconds(usage.ru_stime)) < 0 ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "bench-cpu-time: can't write %s\n", argv[1]);
        return 1;
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
