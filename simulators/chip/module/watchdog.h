// The chip's watchdog as silicon runs it where gpsim 0.31 does not. gpsim's own watchdog keeps
// the period right (18 ms, times the postscaler while OPTION_REG's PSA gives it the prescaler,
// back to 1:128 as a reset sets OPTION_REG to 0xFF), clrwdt clears it, and its time-out
// clears TO and resets the chip, then sets itself for the next period. But gpsim halts the whole
// simulation at every reset of the chip while the processor's BreakOnReset is set, as it is
// unless a script clears it: the pulse on MCLR that the module gives goes on only because its
// exit clears the halt again, and the watchdog's reset, which has no exit, stopped the chip for
// good at its first time-out. On silicon a watchdog reset is a reset like the others, and the
// program runs again at once, every time the watchdog runs out. let_resets_run_on() clears
// BreakOnReset, so that no reset of the chip stops the simulation.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_WATCHDOG_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_WATCHDOG_H

class pic_processor;

namespace chip {

void let_resets_run_on(pic_processor& cpu);

}  // namespace chip

#endif
