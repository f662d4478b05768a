// The console stream on Linux: a cookie stream (glibc and musl).
#include <stdio.h>

#include "platform/posix/console.h"
#include "platform/posix/console_stream.h"

namespace {

ssize_t write_through(void*, const char* data, size_t length) {
    return write_console(data, length);
}

}  // namespace

FILE* open_console_stream(void) {
    cookie_io_functions_t functions = {};
    functions.write = write_through;
    return fopencookie(nullptr, "w", functions);
}
