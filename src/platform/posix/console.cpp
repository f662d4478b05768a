// The console on POSIX: following what the program writes to standard output (see console.h).
#include "platform/posix/console.h"

#include <errno.h>
#include <stdio.h>
#include <unistd.h>

#include "platform/posix/console_stream.h"

namespace {

bool followed = false;
bool row_open = false;  // the last character written was not a line feed

}  // namespace

long write_console(const char* data, size_t length) {
    size_t done = 0;
    while (done < length) {
        ssize_t n = write(STDOUT_FILENO, data + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
        row_open = data[done - 1] != '\n';
    }
    return done > 0 || length == 0 ? static_cast<long>(done) : -1;
}

void follow_console_output(void) {
    if (followed)
        return;
    fflush(stdout);
    FILE* stream = open_console_stream();
    if (stream == nullptr)
        return;
    static char buffer[1024];
    setvbuf(stream, buffer, _IOLBF, sizeof buffer);
    stdout = stream;
    followed = true;
}

void end_open_console_line(void) {
    fflush(stdout);
    if (followed && row_open) {
        fputc('\n', stdout);
        fflush(stdout);
    }
}

int console_is_terminal(void) {
    return isatty(STDOUT_FILENO);
}
