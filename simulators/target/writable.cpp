// The start-up check of a file that is written later.
#include "simulators/target/writable.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "simulators/target/fd.h"

namespace target {

bool can_write_file(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return false;
        }
        if (!S_ISREG(st.st_mode))
            return access(path.c_str(), W_OK) == 0;
        return static_cast<bool>(unique_fd(open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)));
    }
    if (errno != ENOENT)
        return false;
    unique_fd created(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (!created) {
        // A dangling symbolic link, or a file made there since the stat: what can be said of it
        // is said when it is written.
        return errno == EEXIST;
    }
    created.reset();
    unlink(path.c_str());
    return true;
}

}  // namespace target
