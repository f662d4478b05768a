// A stand-in for one register of the chip's register file that calls back around every write
// of the chip's program to it and around every reset of it, so that the module can make a
// peripheral behave as on silicon where gpsim does not. It stands where the register stood (as
// gpsim's register breakpoints do, so the program cannot tell) and passes every access on:
// reads untouched, writes and resets between the calls before and after. gpsim's own code,
// which holds the peripheral's registers directly, goes past it.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_REGISTER_HOOK_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_REGISTER_HOOK_H

#include <gpsim/breakpoints.h>

#include <functional>

class pic_processor;

namespace chip {

class register_hook : public BreakpointRegister {
  public:
    using call = std::function<void()>;

    // Stands in for the register at address of cpu's register file, which owns it from then on.
    register_hook(pic_processor& cpu, unsigned address, call before, call after);

    void put(unsigned int new_value) override;
    void putRV(RegisterValue rv) override;
    void setbit(unsigned int bit_number, bool new_value) override;
    // gpsim resets the registers through the register file: without this, a stand-in would keep
    // the register it replaced from ever being reset.
    void reset(RESET_TYPE type) override;

  private:
    call before_, after_;
};

}  // namespace chip

#endif
