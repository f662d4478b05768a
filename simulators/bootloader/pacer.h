// Byte slots on a line that carries one byte per 11 bit times (a start bit, 8 data bits and 2 stop
// bits). Slots follow each other on exact multiples of the byte time from the start of a busy
// stretch, so a long stream does not drift however late each wait wakes.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_PACER_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_PACER_H

#include "simulators/bootloader/clock.h"

namespace target {

class line_pacer {
  public:
    // baud 0: no pacing, every byte is carried at once.
    explicit line_pacer(unsigned long baud) : baud_(baud) {}

    // The instant a byte that could start at earliest has been carried: one byte time after it
    // starts, which is at earliest or at the end of the byte before, whichever is later.
    instant carry(instant earliest);

  private:
    instant after(unsigned long bytes) const;

    unsigned long baud_;
    instant origin_{0};          // start of the current busy stretch
    unsigned long carried_ = 0;  // bytes carried in it since origin_
};

}  // namespace target

#endif
