// RC6 (TX) as silicon gives it to the USART (DS30292 10.0: SPEN "configures RC7/RX/DT and
// RC6/TX/CK as serial port pins", with TRISC<7:6> set): while the serial port is on and its
// transmitter enabled (SPEN and TXEN), the USART drives the pin whatever TRISC<6> says; with
// SPEN clear the pin is the port's again (TRISC<6> and PORTC<6>). gpsim 0.31 puts the USART's
// level on the pin but leaves its direction to TRISC<6>, so a program that sets TRISC<6>, as
// the datasheet asks, sends nothing; and it keeps the USART's level on the pin after SPEN
// clears while TXEN is still set. update() puts that right after each change of TXSTA or
// RCSTA (and each reset).
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_TX_PIN_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_TX_PIN_H

#include <gpsim/ioports.h>

class _RCSTA;
class _TXSTA;

namespace chip {

class tx_pin {
  public:
    tx_pin(_TXSTA& txsta, _RCSTA& rcsta) : txsta_(txsta), rcsta_(rcsta) {}

    void update();

  private:
    // The pin's direction while the USART drives it: an output.
    class output : public SignalControl {
      public:
        char getState() override { return '0'; }
        void release() override {}
    };

    _TXSTA& txsta_;
    _RCSTA& rcsta_;
    // Lives as long as the process: the pin may still hold it when the module is gone.
    output* output_ = new output;
};

}  // namespace chip

#endif
