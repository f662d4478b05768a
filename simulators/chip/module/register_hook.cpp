// Standing in for a register (see register_hook.h).
#include "simulators/chip/module/register_hook.h"

#include <gpsim/pic-processor.h>

namespace chip {

register_hook::register_hook(pic_processor& cpu, unsigned address, call before, call after)
    : BreakpointRegister(&cpu, nullptr, nullptr),
      before_(std::move(before)),
      after_(std::move(after)) {
    replace(&cpu, address);
    this->address = address;
}

void register_hook::put(unsigned int new_value) {
    before_();
    BreakpointRegister::put(new_value);
    after_();
}

void register_hook::putRV(RegisterValue rv) {
    before_();
    BreakpointRegister::putRV(rv);
    after_();
}

void register_hook::setbit(unsigned int bit_number, bool new_value) {
    before_();
    BreakpointRegister::setbit(bit_number, new_value);
    after_();
}

void register_hook::reset(RESET_TYPE type) {
    before_();
    getReplaced()->reset(type);
    after_();
}

}  // namespace chip
