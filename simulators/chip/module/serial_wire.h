// The bits of the line, timed by gpsim's cycle counter. The sender puts one byte of the host's on
// the chip's RX at a time: a start bit, 8 data bits from the lowest, and the host's stop bits, at
// the host's speed, each bit's edge at the cycle nearest to its true time (no drift over a
// frame). The receiver takes the chip's TX: from the start bit's falling edge it samples the
// middle of each bit at the host's speed, as a PC's UART does, so a chip at another speed gives
// the host wrong bytes; a low stop bit gives a framing error, which a PC reads as 00.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_SERIAL_WIRE_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_SERIAL_WIRE_H

#include <gpsim/trigger.h>
#include <stdint.h>

#include <functional>

#include "simulators/chip/module/pty_line.h"

namespace chip {

// The cycle of the edge that begins bit `bit` of a frame that began at cycle start.
uint64_t bit_edge(uint64_t start, unsigned bit, double cycles_per_second, unsigned long baud);

class host_sender : public TriggerObject {
  public:
    using drive = std::function<void(bool level)>;
    using done = std::function<void()>;

    host_sender(drive on_level, done on_done);
    bool busy() const { return bits_ > 0; }
    // Starts byte now; on_done runs after its last stop bit.
    // low_stop: the stop bits are sent low, a framing error for the receiver; the line goes
    // back to idle (high) after them.
    void send(uint8_t byte, const frame_format& format, bool low_stop = false);

    void callback() override;
    void callback_print() override {}

  private:
    drive drive_;
    done done_;
    uint16_t frame_ = 0;  // bit n of the frame at bit n
    unsigned bits_ = 0, next_ = 0;
    uint64_t start_ = 0;
    unsigned long baud_ = 0;
};

class chip_receiver : public TriggerObject {
  public:
    using format_now = std::function<frame_format()>;
    using level_now = std::function<bool()>;
    // framing_error: the stop bit was low.
    using received = std::function<void(uint8_t byte, bool framing_error)>;

    chip_receiver(format_now format, level_now level, received on_byte);
    // The chip's TX has changed to level.
    void edge(bool level);

    void callback() override;
    void callback_print() override {}

  private:
    format_now format_;
    level_now level_;
    received received_;
    bool busy_ = false;
    unsigned bit_ = 0;
    uint8_t byte_ = 0;
    uint64_t start_ = 0;
    unsigned long baud_ = 0;
};

}  // namespace chip

#endif
