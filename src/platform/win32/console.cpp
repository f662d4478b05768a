// The console on Windows (back_end.h). Standard output is the C library's text stream, which
// already ends each line with a carriage return and a line feed.
//
// Once the port is attached, the stream's descriptor writes into a pipe that this module empties
// into the standard output it replaced, whenever the line is waited on or written to and before
// a message of the host's own: so it knows whether the last character written ended a line, as
// the POSIX back end's stream does. The program writes little between two waits (a line, a
// frame's trace), far less than the pipe holds.
//
// Standard error goes straight out, so without more it would overtake what standard output still
// holds: the C library's buffer (which has no line buffering here: a line-buffered stream is
// fully buffered) and, once followed, the pipe. The link wraps the C library's calls that write
// to a stream (error_stream_calls in CMakeLists.txt); before each write to standard error the
// wrapper writes out everything that standard output holds, so a message never comes before
// text printed earlier, also when both go to one file or one console.
#include "platform/win32/console.h"

#include <fcntl.h>
#include <io.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "platform/model/back_end.h"

namespace {

HANDLE pipe_out = nullptr;         // the pipe's read end, while standard output is followed
HANDLE standard_output = nullptr;  // where the program's standard output really goes
bool row_open = false;             // the last character written was not a line feed

constexpr DWORD PIPE_SIZE = 65536;

void pass_on_at_exit() {
    fflush(stdout);
    pass_on_console_output();
}

}  // namespace

void pass_on_console_output(void) {
    if (pipe_out == nullptr)
        return;
    for (;;) {
        DWORD waiting = 0;
        if (!PeekNamedPipe(pipe_out, nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0)
            return;
        char buffer[4096];
        DWORD n = 0;
        if (!ReadFile(pipe_out, buffer, waiting < sizeof buffer ? waiting : sizeof buffer, &n,
                      nullptr) ||
            n == 0)
            return;
        row_open = buffer[n - 1] != '\n';
        for (DWORD done = 0; done < n;) {
            DWORD written = 0;
            if (!WriteFile(standard_output, buffer + done, n - done, &written, nullptr) ||
                written == 0)
                break;  // output that cannot be written is dropped, as a closed pipe's is
            done += written;
        }
    }
}

void follow_console_output(void) {
    if (pipe_out != nullptr)
        return;
    fflush(stdout);
    // The descriptor's own handle is closed when the pipe takes its place: a copy is kept.
    HANDLE original = nullptr;
    HANDLE self = GetCurrentProcess();
    HANDLE current = GetStdHandle(STD_OUTPUT_HANDLE);
    if (current == INVALID_HANDLE_VALUE || current == nullptr ||
        !DuplicateHandle(self, current, self, &original, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return;
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, nullptr, PIPE_SIZE)) {
        CloseHandle(original);
        return;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_WRONLY | _O_TEXT);
    if (fd < 0) {
        CloseHandle(read_end);
        CloseHandle(write_end);
        CloseHandle(original);
        return;
    }
    // The C library hands standard output's new handle to the system too; the real one is kept
    // here, for the bytes and for console_is_terminal.
    standard_output = original;
    if (_dup2(fd, _fileno(stdout)) != 0) {
        _close(fd);
        CloseHandle(read_end);
        CloseHandle(original);
        standard_output = nullptr;
        return;
    }
    _close(fd);
    pipe_out = read_end;
    atexit(pass_on_at_exit);
}

void end_open_console_line(void) {
    fflush(stdout);
    pass_on_console_output();
    if (pipe_out != nullptr && row_open) {
        fputc('\n', stdout);
        fflush(stdout);
        pass_on_console_output();
    }
}

namespace {

// Before anything goes to standard error: what standard output holds goes out first.
void before_writing_to(FILE* stream) {
    if (stream != stderr)
        return;
    fflush(stdout);
    pass_on_console_output();
}

}  // namespace

// The wrapped calls (ld --wrap=NAME makes every call of NAME a call of __wrap_NAME, and
// __real_NAME the C library's own).
extern "C" {

int __real___mingw_vfprintf(FILE* stream, const char* format, va_list arguments);
int __real_vfprintf(FILE* stream, const char* format, va_list arguments);
int __real_fputs(const char* text, FILE* stream);
int __real_fputc(int c, FILE* stream);
int __real_putc(int c, FILE* stream);
size_t __real_fwrite(const void* data, size_t size, size_t count, FILE* stream);

int __wrap___mingw_vfprintf(FILE* stream, const char* format, va_list arguments) {
    before_writing_to(stream);
    return __real___mingw_vfprintf(stream, format, arguments);
}

int __wrap_vfprintf(FILE* stream, const char* format, va_list arguments) {
    before_writing_to(stream);
    return __real_vfprintf(stream, format, arguments);
}

int __wrap_fputs(const char* text, FILE* stream) {
    before_writing_to(stream);
    return __real_fputs(text, stream);
}

int __wrap_fputc(int c, FILE* stream) {
    before_writing_to(stream);
    return __real_fputc(c, stream);
}

int __wrap_putc(int c, FILE* stream) {
    before_writing_to(stream);
    return __real_putc(c, stream);
}

size_t __wrap_fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    before_writing_to(stream);
    return __real_fwrite(data, size, count, stream);
}

}  // extern "C"

int console_is_terminal(void) {
    DWORD mode;
    HANDLE output = standard_output != nullptr ? standard_output : GetStdHandle(STD_OUTPUT_HANDLE);
    return output != INVALID_HANDLE_VALUE && output != nullptr && GetConsoleMode(output, &mode);
}
