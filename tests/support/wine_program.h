// A Windows console program of the project run under wine in a test, its serial port a COM
// number of the test's own mapped onto a device of the test (hexpush-target's pseudo-terminal).
// The number is taken with a lock that the system lets go when the test's process ends, so tests
// running in parallel never share a port; the link is pointed anew before each run, as
// pseudo-terminal numbers are reused, and removed after it. Each run leads a process group of its
// own, which a limit ends whole: wine's loader can outlive the program.
#ifndef HEXPUSH_TESTS_SUPPORT_WINE_PROGRAM_H
#define HEXPUSH_TESTS_SUPPORT_WINE_PROGRAM_H

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

class wine_program {
  public:
    // Why Windows programs cannot run here (no wine, no program built), or an empty text.
    static std::string missing(const std::string& program);

    // program under the wine prefix prefix, which the tests' set-up has made and whose
    // wineserver it has started.
    wine_program(const std::string& prefix, const std::string& program);
    ~wine_program();
    wine_program(const wine_program&) = delete;
    wine_program& operator=(const wine_program&) = delete;

    // The COM port of this test: "COM20" and on; empty when none could be taken.
    const std::string& port() const { return port_; }

    // Starts the program with args, the test's COM port mapped onto device (no mapping when
    // device is empty).
    child_process& start(const std::string& device, const std::vector<std::string>& args);
    // Awaits the run's end (ending its group after seconds), then removes the port's link;
    // false on the limit.
    bool finish(double seconds);
    child_process& process() { return *process_; }

  private:
    void unmap();

    std::string prefix_, program_, wine_;
    std::string port_, link_;
    int lock_fd_ = -1;
    std::unique_ptr<child_process> process_;
};

#endif
