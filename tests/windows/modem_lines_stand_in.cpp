// A stand-in for a pseudo-terminal's modem lines, preloaded into wine's process by the tests of
// hexpush.exe: a pseudo-terminal has none (the kernel refuses TIOCMGET on it), so what wine's
// serial layer does with DTR and RTS at the program's request would otherwise go unseen. On a
// pseudo-terminal this answers TIOCMGET, TIOCMSET, TIOCMBIS and TIOCMBIC from lines of its own,
// which start off, as on a port that nothing has raised, and appends each change of them to the
// file that HEXPUSH_MODEM_LOG names, one "DTR=d RTS=r" line each. Every other request, every
// other descriptor, and every process without the variable, go to the C library's ioctl.
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <mutex>

namespace {

std::mutex lines_lock;
int lines = 0;  // TIOCM_DTR and TIOCM_RTS as last set

bool is_pseudo_terminal(int fd) {
    char link[32], target[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return strncmp(target, "/dev/pts/", 9) == 0;
}

void log_lines(const char* path) {
    if (FILE* log = fopen(path, "a")) {
        fprintf(log, "DTR=%d RTS=%d\n", (lines & TIOCM_DTR) ? 1 : 0, (lines & TIOCM_RTS) ? 1 : 0);
        fclose(log);
    }
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list rest;
    va_start(rest, request);
    void* argument = va_arg(rest, void*);
    va_end(rest);
    using ioctl_function = int (*)(int, unsigned long, ...);
    static const ioctl_function next = reinterpret_cast<ioctl_function>(dlsym(RTLD_NEXT, "ioctl"));

    const char* log_path = getenv("HEXPUSH_MODEM_LOG");
    const bool modem_request =
        request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC;
    if (log_path == nullptr || !modem_request || !is_pseudo_terminal(fd))
        return next(fd, request, argument);

    std::lock_guard<std::mutex> hold(lines_lock);
    int* value = static_cast<int*>(argument);
    const int before = lines;
    const int modem = TIOCM_DTR | TIOCM_RTS;
    if (request == TIOCMGET)
        *value = lines;
    else if (request == TIOCMSET)
        lines = *value & modem;
    else if (request == TIOCMBIS)
        lines |= *value & modem;
    else
        lines &= ~*value;
    if (lines != before)
        log_lines(log_path);
    return 0;
}
