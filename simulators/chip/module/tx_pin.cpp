// RC6 driven by the USART (see tx_pin.h).
#include "simulators/chip/module/tx_pin.h"

#include <gpsim/uart.h>

namespace chip {

void tx_pin::update() {
    PinModule* pin = txsta_.getIOpin();
    if (pin == nullptr)
        return;
    // gpsim puts the transmitter's source on the pin while TXEN (with SPEN) is set; RC6 has no
    // other peripheral that would.
    const bool transmitter_on_pin = pin->getActiveSource() != nullptr;
    if (!rcsta_.bSPEN()) {
        if (transmitter_on_pin)
            txsta_.disableTXPin();  // the source and the direction go back to the port
        else if (pin->getActiveControl() == output_)
            pin->setControl(nullptr);
    } else if (transmitter_on_pin) {
        pin->setControl(output_);
    } else if (pin->getActiveControl() == output_) {
        pin->setControl(nullptr);
    }
    pin->updatePinModule();
}

}  // namespace chip
