// End-to-end sessions: hexpush-target started on a pseudo-terminal with its event log and
// memory dump in a scratch folder, and hexpush run against it as a user would run it.
#ifndef HEXPUSH_TESTS_E2E_SESSION_H
#define HEXPUSH_TESTS_E2E_SESSION_H

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

// Word address to 14-bit word, from an Intel HEX file with byte addresses and low bytes first.
using word_map = std::map<uint32_t, uint16_t>;
word_map read_hex_words(const std::string& path);

std::string fixture(const std::string& name);

class target_session {
  public:
    explicit target_session(const std::vector<std::string>& options = {});
    ~target_session();

    // The path of the target's side of the line; empty when it did not start.
    const std::string& line() const { return line_; }
    // Waits until the target has ended; false when it had to be killed.
    bool finish(double seconds = 10.0);
    const child_process& process() const { return *process_; }

    std::vector<std::string> log() const;
    // The events of the log whose first word is kind, without that word.
    std::vector<std::string> events(const std::string& kind) const;
    // Every byte the target took off the line, in order.
    std::vector<uint8_t> received() const;
    word_map memory() const;
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    std::string line_;
    std::unique_ptr<child_process> process_;
};

struct run_result {
    int status = -1;  // exit status, -1 when a signal ended the run
    int signal = 0;
    std::string out, err;
};

// Runs hexpush with args to its end (or kills it after seconds).
run_result run_hexpush(const std::vector<std::string>& args, double seconds = 30.0);

// Standard output without the four banner lines; the banner itself is checked elsewhere.
std::string after_banner(const std::string& out);

#endif
