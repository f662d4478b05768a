// The host's end of the chip's line (see host_end.h).
#include "tests/cut_proof/host_end.h"

#include "simulators/common/monotonic_seconds.h"

namespace cut_proof {

host_end::host_end(const std::string& path) : path_(path) {
    reopen();
}

void host_end::send(const std::vector<uint8_t>& bytes) {
    line_->send(bytes);
    last_write_ = monotonic_seconds();
}

bool host_end::receive(uint8_t& byte, double seconds) {
    const std::vector<uint8_t> got = line_->receive(1, seconds);
    if (got.empty())
        return false;
    byte = got[0];
    return true;
}

std::vector<uint8_t> host_end::listen(double quiet, double longest) {
    return line_->drain(quiet, longest);
}

void host_end::close_line() {
    line_.reset();
}

void host_end::reopen() {
    line_ = std::make_unique<chip_host>(path_, BAUD, 2);
}

}  // namespace cut_proof
