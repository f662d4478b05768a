// Making and removing the line's symbolic link.
#include "simulators/bootloader/link.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace target {

bool line_link::create(const std::string& path, const std::string& destination,
                       std::string& error) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        unlink(path.c_str());
    if (symlink(destination.c_str(), path.c_str()) != 0) {
        error = "can't make the link " + path + ": " + strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

void line_link::remove() {
    if (!path_.empty())
        unlink(path_.c_str());
    path_.clear();
}

}  // namespace target
