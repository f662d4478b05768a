// The start-up check of a file that is written later.
#include "simulators/bootloader/writable.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "simulators/bootloader/fd.h"

namespace target {

namespace {

// The folder that holds path, as a path that open() takes.
std::string folder_of(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool can_write_file(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return false;
        }
        // A FIFO or a device is written where it is, so only asked about: opening one acts on it.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            return access(path.c_str(), W_OK) == 0;
    } else if (errno != ENOENT) {
        return false;
    }
    // A regular file, a link or nothing yet: the dump is written as a new file beside the path
    // and renamed over it, so the folder must take a new file. A probe of that kind shows it.
    const std::string probe =
        folder_of(path) + "/.hexpush-target-probe-" + std::to_string(getpid());
    unique_fd created(
        open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    if (!created)
        return false;
    created.reset();
    unlink(probe.c_str());
    return true;
}

}  // namespace target
