// The transmitter reset and TRMT (see transmitter.h).
#include "simulators/chip/module/transmitter.h"

#include <gpsim/gpsim_time.h>
#include <gpsim/uart.h>

namespace chip {

void transmitter::before_change() {
    // gpsim's shift register holds bits while bit_count is not 0, each with the callback of
    // the next one pending.
    shifting_ = txsta_.bit_count != 0;
}

void transmitter::after_change() {
    const bool on = txsta_.bTXEN() && rcsta_.bSPEN();
    if (shifting_ && !on) {
        get_cycles().clear_break(static_cast<TriggerObject*>(&txsta_));
        txsta_.bit_count = 0;
        txsta_.putTXState('1');
    }
    shifting_ = false;
    const unsigned empty = txsta_.bit_count == 0 ? _TXSTA::TRMT : 0;
    txsta_.value.put((txsta_.value.get() & ~_TXSTA::TRMT) | empty);
}

}  // namespace chip
