// The host's end of the simulated chip's line, as the proof plays it: opened as hexpush opens its
// port (raw, 8N2, its input flushed), with the wall-clock time of its last write kept, since how
// long the chip has run since then is bounded by it (hexpush-chip holds the simulation to the
// wall clock for a while after each byte of the host's).
#ifndef HEXPUSH_TESTS_CUT_PROOF_HOST_END_H
#define HEXPUSH_TESTS_CUT_PROOF_HOST_END_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/chip_process.h"

namespace cut_proof {

// The speed of the firmware and of the fixture programs that the proof runs.
constexpr unsigned long BAUD = 115200;

class host_end {
  public:
    explicit host_end(const std::string& path);
    bool is_open() const { return line_ && line_->is_open(); }
    void send(const std::vector<uint8_t>& bytes);
    // The next byte, if one comes within seconds.
    bool receive(uint8_t& byte, double seconds);
    // Everything that comes until the line has been quiet for quiet seconds, for at most
    // longest seconds (a running program talks without end).
    std::vector<uint8_t> listen(double quiet, double longest);
    // The wall-clock time (monotonic_seconds) of the last write.
    double last_write() const { return last_write_; }
    void close_line();
    void reopen();

  private:
    std::string path_;
    std::unique_ptr<chip_host> line_;
    double last_write_ = 0;
};

}  // namespace cut_proof

#endif
