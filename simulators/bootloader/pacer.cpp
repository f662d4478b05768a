// Byte timing at the line rate.
#include "simulators/bootloader/pacer.h"

namespace target {

namespace {

constexpr long long BITS_PER_BYTE = 11;

}  // namespace

instant line_pacer::after(unsigned long bytes) const {
    return origin_ + instant(static_cast<long long>(bytes) * BITS_PER_BYTE * 1000000000LL /
                             static_cast<long long>(baud_));
}

instant line_pacer::carry(instant earliest) {
    if (baud_ == 0)
        return earliest;
    if (carried_ == 0 || earliest > after(carried_)) {
        origin_ = earliest;
        carried_ = 0;
    }
    // baud bytes take exactly 11 s: move the origin on then, so that the product stays small.
    if (carried_ == baud_) {
        origin_ += std::chrono::seconds(BITS_PER_BYTE);
        carried_ = 0;
    }
    return after(++carried_);
}

}  // namespace target
