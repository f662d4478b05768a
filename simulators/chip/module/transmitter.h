// The USART's transmitter as silicon has it: TRMT (TXSTA<1>) is read-only and set while the
// transmit shift register is empty, and clearing TXEN (or SPEN) during a transmission aborts it
// and resets the transmitter (DS30292 10.2.1), so that the shift register is empty and TRMT set.
// gpsim 0.31 stops its shifting then but leaves the bit's callback pending, which starts the
// byte in TXREG again later, with TXEN clear, or runs beside the next byte's own, shifting it
// out twice as fast: a program that turns the transmitter off and on and sends at once puts
// garbage on the line, and TRMT is not what the shift register holds. before_change() and
// after_change() wrap each write of TXSTA or RCSTA and each reset: a transmission that the
// change turned off is dropped, callback and all, and TRMT is set from the shift register.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_TRANSMITTER_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_TRANSMITTER_H

class _RCSTA;
class _TXSTA;

namespace chip {

class transmitter {
  public:
    transmitter(_TXSTA& txsta, _RCSTA& rcsta) : txsta_(txsta), rcsta_(rcsta) {}

    void before_change();
    void after_change();

  private:
    _TXSTA& txsta_;
    _RCSTA& rcsta_;
    bool shifting_ = false;  // a byte was on its way out before the change
};

}  // namespace chip

#endif
