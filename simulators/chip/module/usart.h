// The chip's USART as silicon behaves where gpsim 0.31 does not: the baud-rate generator's
// edges at the new rate after a change of BRGH (baud_clock.h), the transmitter reset when it is
// turned off and TRMT as its shift register says (transmitter.h), the TX pin driven by the
// USART while the serial port is on (tx_pin.h). It stands in for TXSTA and RCSTA in the
// chip's register file (register_hook.h) and brings the USART into line after each of the
// program's writes to them and after each reset.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_USART_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_USART_H

#include <memory>

#include "simulators/chip/module/baud_clock.h"
#include "simulators/chip/module/transmitter.h"
#include "simulators/chip/module/tx_pin.h"

class pic_processor;

namespace chip {

class usart {
  public:
    // Stands in for cpu's TXSTA and RCSTA; installed() is false when the chip has no USART.
    explicit usart(pic_processor& cpu);
    bool installed() const { return pin_ != nullptr; }

  private:
    void before_change();
    void after_change();

    std::unique_ptr<baud_clock> clock_;
    std::unique_ptr<transmitter> transmitter_;
    std::unique_ptr<tx_pin> pin_;
};

}  // namespace chip

#endif
