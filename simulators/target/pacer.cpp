// Byte timing at the line rate.
#include "simulators/target/pacer.h"

namespace target {

namespace {

constexpr long long kBitsPerByte = 11;

}  // namespace

Instant Pacer::after(unsigned long bytes) const {
    return origin_ + Instant(static_cast<long long>(bytes) * kBitsPerByte * 1000000000LL /
                             static_cast<long long>(baud_));
}

Instant Pacer::carry(Instant earliest) {
    if (baud_ == 0)
        return earliest;
    if (carried_ == 0 || earliest > after(carried_)) {
        origin_ = earliest;
        carried_ = 0;
    }
    // baud bytes take exactly 11 s: move the origin on then, so that the product stays small.
    if (carried_ == baud_) {
        origin_ += std::chrono::seconds(kBitsPerByte);
        carried_ = 0;
    }
    return after(++carried_);
}

}  // namespace target
