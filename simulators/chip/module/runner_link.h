// The module's link to the program that started gpsim with it: requests arrive on one pipe (a
// reset, the end) and the module's answers go back on another (the line's path, "finished").
// Both descriptors are named in the environment (simulators/chip/link_contract.h, with the
// requests and answers); without them the module reads no requests and writes its answers to
// standard output.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_RUNNER_LINK_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_RUNNER_LINK_H

#include <string>

namespace chip {

enum class request { none, reset, finish };

class runner_link {
  public:
    runner_link(int requests_fd, int answers_fd);

    // The next request waiting, without blocking.
    request next();
    void answer(const std::string& line);

  private:
    int requests_fd_;
    int answers_fd_;
};

}  // namespace chip

#endif
