// The gpsim module that plays the PC's end of a PIC's serial line (module type hexpush_chip).
// Its pins: rx drives the chip's RX (attach it to portc7), tx follows the chip's TX (portc6),
// watch follows a pin whose edges are counted. It opens a pseudo-terminal for a host, moves
// bytes between it and the pins at the host's line settings, logs what happens (bytes, the chip's
// own flash and EEPROM writes, edges, resets, a host coming and going), resets the chip when its
// runner asks (and when a host opens the line, if asked), holds the simulation to real time if
// asked (else to the host's pace for a while after each of its bytes, host_pacing.h), models the
// chip's self-writes as on silicon (the A parts' write buffer, the write times: self_writes.h)
// and its USART (usart.h), return stack (ring_stack.h) and watchdog (watchdog.h) where gpsim
// differs from silicon, and writes the chip's memory as Intel HEX at the end. Its settings:
// settings.h; what it and its runner agree on: simulators/chip/link_contract.h.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_CHIP_MODULE_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_CHIP_MODULE_H

#include <gpsim/modules.h>
#include <gpsim/trigger.h>
#include <gpsim/value.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "simulators/chip/link_contract.h"
#include "simulators/chip/module/host_pacing.h"
#include "simulators/chip/module/pins.h"
#include "simulators/chip/module/pty_line.h"
#include "simulators/chip/module/real_time.h"
#include "simulators/chip/module/runner_link.h"
#include "simulators/chip/module/self_writes.h"
#include "simulators/chip/module/serial_wire.h"
#include "simulators/chip/module/settings.h"
#include "simulators/chip/module/usart.h"
#include "simulators/common/event_log.h"

class pic_processor;

namespace chip {

class chip_module : public Module {
  public:
    explicit chip_module(const char* name);
    ~chip_module() override;

    static Module* construct(const char* name);

  private:
    // The attribute chip.finish: setting it at gpsim's prompt ends the module as the runner's
    // finish request does, for a simulation that gpsim halted by itself (a fault of the chip's).
    class finish_request : public Integer {
      public:
        explicit finish_request(chip_module& owner)
            : Integer(link::FINISH_ATTRIBUTE, 0, "set to end: write the dump and the log"),
              owner_(owner) {}
        void set(gint64 v) override {
            Integer::set(v);
            owner_.finish(false);
        }
        void set(int v) override { set(static_cast<gint64>(v)); }
        void set(Value* v) override {
            Integer::set(v);
            owner_.finish(false);
        }
        void set(const char* text, int length) override {
            Integer::set(text, length);
            owner_.finish(false);
        }

      private:
        chip_module& owner_;
    };

    // Calls back a member function of the module at a cycle.
    class timer : public TriggerObject {
      public:
        timer(chip_module& owner, void (chip_module::*what)()) : owner_(owner), what_(what) {}
        void callback() override { (owner_.*what_)(); }
        void callback_print() override {}

      private:
        chip_module& owner_;
        void (chip_module::*what_)();
    };

    void tick();
    void send_next();
    void chip_byte(uint8_t byte, bool framing_error);
    void reset_chip();
    void finish(bool halt);
    void note_dropped();
    uint64_t cycles_in(double seconds) const;
    double simulated_seconds() const;

    settings settings_;
    event_log log_;
    pty_line line_;
    runner_link link_;
    real_time throttle_;
    host_pacing pacing_;
    pic_processor* cpu_ = nullptr;

    drive_pin* rx_pin_ = nullptr;
    sense_pin* tx_pin_ = nullptr;
    sense_pin* watch_pin_ = nullptr;
    std::unique_ptr<host_sender> sender_;
    std::unique_ptr<chip_receiver> receiver_;
    // Owned by the chip's register file once it stands in it, as gpsim's breakpoints are.
    self_write_watch* writes_ = nullptr;
    // Lives as long as the process, as the stand-ins in the register file that call it do.
    usart* usart_ = nullptr;
    finish_request finish_request_{*this};
    timer ticker_{*this, &chip_module::tick};

    bool attached_ = false;
    std::vector<bool> changes_;
    bool finished_ = false;
    uint8_t pending_[256];
    size_t pending_at_ = 0, pending_count_ = 0;
    unsigned long host_bytes_ = 0;
    unsigned long dropped_ = 0;
};

}  // namespace chip

#endif
