// The console stream on macOS: a stream over functions (funopen).
#include <stdio.h>

#include "platform/posix/console.h"
#include "platform/posix/console_stream.h"

namespace {

int write_through(void*, const char* data, int length) {
    return static_cast<int>(write_console(data, static_cast<size_t>(length)));
}

}  // namespace

FILE* open_console_stream(void) {
    return funopen(nullptr, nullptr, write_through, nullptr, nullptr);
}
