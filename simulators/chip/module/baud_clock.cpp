// The baud-rate generator's edges after a change of BRGH (see baud_clock.h).
#include "simulators/chip/module/baud_clock.h"

#include <gpsim/gpsim_time.h>
#include <gpsim/uart.h>

namespace chip {

namespace {

bool high_speed(_TXSTA& txsta) {
    return (txsta.value.get() & _TXSTA::BRGH) != 0;
}

}  // namespace

void baud_clock::before_change() {
    high_speed_ = high_speed(txsta_);
}

void baud_clock::after_change() {
    _SPBRG* generator = txsta_.spbrg;
    if (generator == nullptr || !generator->running || high_speed(txsta_) == high_speed_)
        return;
    // The generator's next edge from now at the new rate; the transmitter times its next bit
    // from the same last edge.
    get_cycles().clear_break(static_cast<TriggerObject*>(generator));
    generator->last_cycle = get_cycles().get();
    generator->get_next_cycle_break();
}

}  // namespace chip
