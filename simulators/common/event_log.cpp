// Writing and reading the event log (see event_log.h).
#include "simulators/common/event_log.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

// Why the file open at fd may not become the log, as an errno value; 0 when it may. A regular
// file is emptied only once it passed.
int refusal_of(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return 0;  // a device or a FIFO is written as it is
    if (st.st_nlink > 1)
        return EMLINK;
    if (st.st_uid != geteuid())
        return EPERM;
    return ftruncate(fd, 0) == 0 ? 0 : errno;
}

}  // namespace

bool event_log::open(const std::string& path) {
    file_.reset();
    if (path.empty())
        return true;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const int refusal = refusal_of(fd);
    if (refusal == 0)
        file_.reset(fdopen(fd, "w"));
    if (!file_) {
        const int reason = refusal != 0 ? refusal : errno;
        close(fd);
        errno = reason;
        return false;
    }
    return true;
}

void event_log::add(const std::string& event) {
    if (!file_)
        return;
    fputs(event.c_str(), file_.get());
    fputc('\n', file_.get());
    fflush(file_.get());
}

std::vector<std::string> event_log_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> events_of_kind(const std::vector<std::string>& lines,
                                        const std::string& kind) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.compare(0, kind.size() + 1, kind + " ") == 0)
            found.push_back(line.substr(kind.size() + 1));
        else if (line == kind)
            found.push_back("");
    }
    return found;
}

std::vector<uint8_t> event_bytes(const std::vector<std::string>& events) {
    std::vector<uint8_t> bytes;
    for (const std::string& e : events)
        bytes.push_back(static_cast<uint8_t>(std::stoul(e.substr(0, 2), nullptr, 16)));
    return bytes;
}
