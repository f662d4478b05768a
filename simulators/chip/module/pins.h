// The module's pins. The drive pin puts the host's bits on the chip's RX; the sense pin follows
// the chip's TX, pulled up as a line's receiver is, so that it reads idle while the chip does
// not drive it yet; the watch pin follows any pin of the chip. Both followers report each
// change of level.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_PINS_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_PINS_H

#include <gpsim/stimuli.h>

#include <functional>
#include <string>

namespace chip {

class drive_pin : public IO_bi_directional {
  public:
    explicit drive_pin(const std::string& name) : IO_bi_directional(name.c_str()) {
        bDrivingState = true;
        bDrivenState = true;
        update_direction(IO_bi_directional::DIR_OUTPUT, true);
    }
    void drive(bool level) { putState(level); }
};

class sense_pin : public IO_bi_directional_pu {
  public:
    using change = std::function<void(bool level)>;

    sense_pin(const std::string& name, bool pulled_up, change on_change)
        : IO_bi_directional_pu(name.c_str()), on_change_(std::move(on_change)) {
        bDrivenState = pulled_up;
        level_ = pulled_up;
        update_direction(IO_bi_directional::DIR_INPUT, true);
        update_pullup(pulled_up ? '1' : '0', true);
    }
    void setDrivenState(bool level) override {
        IO_bi_directional_pu::setDrivenState(level);
        if (level != level_) {
            level_ = level;
            on_change_(level);
        }
    }
    bool level() const { return level_; }

  private:
    change on_change_;
    bool level_;
};

}  // namespace chip

#endif
