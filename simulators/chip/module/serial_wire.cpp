// The timing of the line's bits (see serial_wire.h).
#include "simulators/chip/module/serial_wire.h"

#include <gpsim/gpsim_time.h>
#include <math.h>

namespace chip {

namespace {

constexpr unsigned DATA_BITS = 8;
constexpr unsigned STOP_BIT = 1 + DATA_BITS;

}  // namespace

uint64_t bit_edge(uint64_t start, unsigned bit, double cycles_per_second, unsigned long baud) {
    return start + static_cast<uint64_t>(llround(bit * cycles_per_second / baud));
}

host_sender::host_sender(drive on_level, done on_done)
    : drive_(std::move(on_level)), done_(std::move(on_done)) {}

void host_sender::send(uint8_t byte, const frame_format& format, bool low_stop) {
    baud_ = format.baud;
    bits_ = 1 + DATA_BITS + format.stop_bits;
    // Start bit 0, the data from bit 1, stop bits 1.
    frame_ = static_cast<uint16_t>((byte << 1) | (low_stop ? 0 : 0xFFFF << STOP_BIT));
    start_ = get_cycles().get();
    next_ = 1;
    drive_(false);
    get_cycles().set_break(bit_edge(start_, next_, get_cycles().instruction_cps(), baud_), this);
}

void host_sender::callback() {
    if (next_ < bits_) {
        drive_(((frame_ >> next_) & 1) != 0);
        next_++;
        get_cycles().set_break(bit_edge(start_, next_, get_cycles().instruction_cps(), baud_),
                               this);
        return;
    }
    bits_ = 0;
    drive_(true);  // idle, also after low stop bits
    done_();
}

chip_receiver::chip_receiver(format_now format, level_now level, received on_byte)
    : format_(std::move(format)), level_(std::move(level)), received_(std::move(on_byte)) {}

void chip_receiver::edge(bool level) {
    if (busy_ || level)
        return;
    const frame_format f = format_();
    if (f.baud == 0)
        return;
    busy_ = true;
    baud_ = f.baud;
    start_ = get_cycles().get();
    bit_ = 0;
    byte_ = 0;
    // The middle of bit n lies at edge 2n + 1 of a clock at twice the speed.
    get_cycles().set_break(bit_edge(start_, 1, get_cycles().instruction_cps(), 2 * baud_), this);
}

void chip_receiver::callback() {
    const bool level = level_();
    if (bit_ == 0 && level) {
        busy_ = false;  // a glitch, not a start bit
        return;
    }
    if (bit_ >= 1 && bit_ <= DATA_BITS && level)
        byte_ |= static_cast<uint8_t>(1u << (bit_ - 1));
    if (bit_ == STOP_BIT) {
        busy_ = false;
        received_(level ? byte_ : 0, !level);
        return;
    }
    bit_++;
    get_cycles().set_break(
        bit_edge(start_, 2 * bit_ + 1, get_cycles().instruction_cps(), 2 * baud_), this);
}

}  // namespace chip
