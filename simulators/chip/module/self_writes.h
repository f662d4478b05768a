// Sees every write that the chip's own program starts into its flash or data EEPROM. It stands in
// for EECON1 in the chip's register file (the way gpsim's register breakpoints do, so the program
// cannot tell) and passes every access on; when an access sets WR, gpsim has started a write of
// the latched address and data, which the watch reports before the write completes.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_SELF_WRITES_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_SELF_WRITES_H

#include <gpsim/breakpoints.h>

#include <functional>

class pic_processor;
class EEPROM;

namespace chip {

struct self_write {
    bool program;      // flash; otherwise the data EEPROM
    unsigned address;  // the flash word's address, or the EEPROM byte's
    unsigned value;    // the word (14 bits), or the byte
};

class self_write_watch : public BreakpointRegister {
  public:
    using report = std::function<void(const self_write&)>;

    // Replaces cpu's EECON1; false from installed() when the chip has none.
    self_write_watch(pic_processor& cpu, report on_write);
    bool installed() const { return eeprom_ != nullptr; }

    void put(unsigned int new_value) override;
    void putRV(RegisterValue rv) override;
    void setbit(unsigned int bit_number, bool new_value) override;

  private:
    bool writing();
    void check(bool was_writing);

    EEPROM* eeprom_ = nullptr;
    report on_write_;
};

}  // namespace chip

#endif
