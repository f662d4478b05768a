// Sees every write that the chip's own program starts into its flash or data EEPROM, and makes
// the writes behave as on silicon where gpsim does not. It stands in for EECON1 in the chip's
// register file (the way gpsim's register breakpoints do, so the program cannot tell) and passes
// every access on; when an access sets WR, gpsim has started a write of the latched address and
// data, which the watch reports before the write completes. Then, as the chip's write model asks:
//   - write buffer (the 16F87xA): a program-memory write of a word whose EEADR<1:0> is not 11
//     only loads buffer register EEADR<1:0> (program memory unchanged, WR clear at once); the
//     write of the word at 11 erases its aligned group of four and writes all four buffer
//     registers into it. The buffer registers start as 3FFF (unknown on silicon) and keep their
//     contents across writes and resets.
//   - program memory keeps 14 bits of a word, as flash does: EEDATH's top two bits are not
//     stored (gpsim would store them, and read them back).
//   - data EEPROM accesses: EEADRH and EEDATH play no part in them, as on silicon.
//   - write times: a program-memory write (on the A parts, each group's) halts the CPU for the
//     program write time, instructions resuming when it is done; a data EEPROM write takes the
//     EEPROM write time while the CPU runs on (WR set and EEIF clear until it is done). A time
//     of 0 leaves gpsim's own 20-cycle time, the CPU running on.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_SELF_WRITES_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_SELF_WRITES_H

#include <gpsim/breakpoints.h>
#include <gpsim/trigger.h>

#include <functional>

class pic_processor;
class EEPROM;

namespace chip {

struct write_model {
    bool buffer = false;         // program memory through the A parts' buffer of four words
    double program_seconds = 0;  // how long a program-memory write halts the CPU; 0: gpsim's
    double eeprom_seconds = 0;   // how long a data EEPROM write takes; 0: gpsim's
};

struct self_write {
    enum kind_of { program, eeprom, buffer_load };
    kind_of kind;      // program: a word written into flash; buffer_load: into a buffer register
    unsigned address;  // the flash word's address, or the EEPROM byte's
    unsigned value;    // the word (14 bits), or the byte
};

class self_write_watch : public BreakpointRegister {
  public:
    using report = std::function<void(const self_write&)>;

    // Replaces cpu's EECON1; false from installed() when the chip has none.
    self_write_watch(pic_processor& cpu, const write_model& model, report on_write);
    bool installed() const { return eeprom_ != nullptr; }

    void put(unsigned int new_value) override;
    void putRV(RegisterValue rv) override;
    void setbit(unsigned int bit_number, bool new_value) override;
    // gpsim resets the registers through the register file: passed on, so that EECON1 takes its
    // reset value (WR, WREN and RD clear) as on silicon instead of keeping what it held.
    void reset(RESET_TYPE type) override;

  private:
    static constexpr unsigned GROUP = 4;

    // Ends a program-memory write of the module's own at its cycle: the words land, WR clears,
    // EEIF is set and the CPU goes on.
    class program_write_end : public TriggerObject {
      public:
        explicit program_write_end(self_write_watch& owner) : owner_(owner) {}
        void callback() override { owner_.end_program_write(); }
        void callback_print() override {}

      private:
        self_write_watch& owner_;
    };

    bool writing();
    // gpsim's EEPROM of these chips takes EEADRH and EEDATH into a data EEPROM read or write,
    // which silicon leaves out: they read as 0 while gpsim latches the access (program true: a
    // program-memory access, passed on as it is), and hold their values again after it.
    void with_data_eeprom_high_bytes_clear(bool program, const std::function<void()>& access);
    void check(bool was_writing);
    void program_write(unsigned address, unsigned value);
    void start_program_write(unsigned first, unsigned count, const unsigned* words);
    void end_program_write();
    // What gpsim does at the end of a write: WR clear, EEIF set, the unlock sequence needed again.
    void complete();
    uint64_t cycles_in(double seconds) const;

    pic_processor& cpu_;
    write_model model_;
    EEPROM* eeprom_ = nullptr;
    report on_write_;
    unsigned buffer_[GROUP] = {0x3FFF, 0x3FFF, 0x3FFF, 0x3FFF};
    // The program-memory write under way: count words from first.
    unsigned pending_first_ = 0, pending_count_ = 0;
    unsigned pending_[GROUP] = {};
    bool stalled_ = false;
    program_write_end end_{*this};
};

}  // namespace chip

#endif
