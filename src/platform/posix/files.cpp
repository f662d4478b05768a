// The back end's files on POSIX: what stands at a path, from the file system's status of it.
// std::filesystem gives the modification time in full (nanoseconds on Linux and macOS alike),
// so that a rewrite within the same second still shows. A file moves over another by rename(),
// which replaces the old one in one step.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <system_error>

#include "platform/model/back_end.h"

namespace fs = std::filesystem;

void describe_file(const char* path, file_facts* facts) {
    *facts = file_facts{FILE_NONE, 0, 0, 0};
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error)
        return;
    if (fs::is_directory(status)) {
        facts->kind = FILE_DIRECTORY;
        return;
    }
    if (!fs::is_regular_file(status)) {
        facts->kind = FILE_OTHER;
        return;
    }
    facts->kind = FILE_REGULAR;
    const uintmax_t size = fs::file_size(path, error);
    if (!error)
        facts->size = static_cast<uint32_t>(size);
    const fs::file_time_type time = fs::last_write_time(path, error);
    if (!error) {
        const auto count = static_cast<uint64_t>(time.time_since_epoch().count());
        facts->time_high = static_cast<uint32_t>(count >> 32);
        facts->time_low = static_cast<uint32_t>(count);
    }
}

bool move_file_over(const char* from, const char* to, std::string* reason) {
    if (rename(from, to) == 0)
        return true;
    *reason = strerror(errno);
    return false;
}

const char* library_file_error(void) {
    return strerror(errno);
}
