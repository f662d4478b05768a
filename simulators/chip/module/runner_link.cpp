// The pipes to the runner (see runner_link.h).
#include "simulators/chip/module/runner_link.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "simulators/chip/link_contract.h"

namespace chip {

runner_link::runner_link(int requests_fd, int answers_fd)
    : requests_fd_(requests_fd), answers_fd_(answers_fd) {
    if (requests_fd_ >= 0) {
        fcntl(requests_fd_, F_SETFL, fcntl(requests_fd_, F_GETFL) | O_NONBLOCK);
        fcntl(requests_fd_, F_SETFD, FD_CLOEXEC);
    }
    if (answers_fd_ >= 0)
        fcntl(answers_fd_, F_SETFD, FD_CLOEXEC);
}

request runner_link::next() {
    char c;
    if (requests_fd_ < 0 || read(requests_fd_, &c, 1) != 1)
        return request::none;
    switch (c) {
        case link::RESET_REQUEST:
            return request::reset;
        case link::FINISH_REQUEST:
            return request::finish;
        default:
            return request::none;
    }
}

void runner_link::answer(const std::string& line) {
    const std::string text = line + "\n";
    if (answers_fd_ < 0) {
        fputs(text.c_str(), stdout);
        fflush(stdout);
        return;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(answers_fd_, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace chip
