// The USART's baud-rate generator as silicon has it when a program changes its rate (BRGH,
// TXSTA<2>): the next edges come at the new rate. gpsim 0.31 keeps two reckonings of the
// generator's edges, its own callback's and the one that the transmitter's next bit is timed
// from, and a change of BRGH between two edges sets them apart: the transmitter's next bit is
// then timed for a cycle already gone, its callback never comes, and the transmitter stops in
// the middle of a byte with TRMT clear for ever (a program that writes TXSTA with BRGH clear
// and then set, as one that turns the transmitter off and on does, hangs on TRMT one time in
// a few hundred). before_change() and after_change() wrap each write of TXSTA and each reset:
// when BRGH has changed, the generator starts its edges afresh from the change at the new
// rate, both reckonings alike.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_BAUD_CLOCK_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_BAUD_CLOCK_H

class _TXSTA;

namespace chip {

class baud_clock {
  public:
    explicit baud_clock(_TXSTA& txsta) : txsta_(txsta) {}

    void before_change();
    void after_change();

  private:
    _TXSTA& txsta_;
    bool high_speed_ = false;  // BRGH before the change
};

}  // namespace chip

#endif
