// The USART's registers watched (see usart.h).
#include "simulators/chip/module/usart.h"

#include <gpsim/pic-processor.h>
#include <gpsim/uart.h>

#include "simulators/chip/module/register_hook.h"

namespace chip {

namespace {

// The first register of cpu's register file that is a T, and its address.
template <typename T>
T* find_register(pic_processor& cpu, unsigned& address) {
    for (unsigned a = 0; a < cpu.register_memory_size(); a++) {
        if (T* found = dynamic_cast<T*>(cpu.registers[a])) {
            address = a;
            return found;
        }
    }
    return nullptr;
}

}  // namespace

usart::usart(pic_processor& cpu) {
    unsigned txsta_address = 0, rcsta_address = 0;
    _TXSTA* txsta = find_register<_TXSTA>(cpu, txsta_address);
    _RCSTA* rcsta = find_register<_RCSTA>(cpu, rcsta_address);
    if (txsta == nullptr || rcsta == nullptr)
        return;
    clock_ = std::make_unique<baud_clock>(*txsta);
    transmitter_ = std::make_unique<transmitter>(*txsta, *rcsta);
    pin_ = std::make_unique<tx_pin>(*txsta, *rcsta);
    const register_hook::call before = [this]() { before_change(); };
    const register_hook::call after = [this]() { after_change(); };
    // Owned by the register file from now on, as gpsim's breakpoints are.
    new register_hook(cpu, txsta_address, before, after);
    new register_hook(cpu, rcsta_address, before, after);
}

void usart::before_change() {
    clock_->before_change();
    transmitter_->before_change();
}

void usart::after_change() {
    clock_->after_change();
    transmitter_->after_change();  // before the pin: its level once a transmission is dropped
    pin_->update();
}

}  // namespace chip
