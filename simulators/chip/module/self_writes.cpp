// Watching EECON1 for writes (see self_writes.h).
#include "simulators/chip/module/self_writes.h"

#include <gpsim/eeprom.h>
#include <gpsim/pic-processor.h>

namespace chip {

namespace {

unsigned value_of(Register* reg) {
    return reg != nullptr ? reg->get_value() & 0xFF : 0;
}

}  // namespace

self_write_watch::self_write_watch(pic_processor& cpu, report on_write)
    : BreakpointRegister(&cpu, nullptr, nullptr), on_write_(std::move(on_write)) {
    EEPROM* eeprom = cpu.get_eeprom();
    if (eeprom == nullptr)
        return;
    eeprom_ = eeprom;
    replace(&cpu, eeprom->get_reg_eecon1()->address);
    address = eeprom->get_reg_eecon1()->address;
}

bool self_write_watch::writing() {
    return (getReplaced()->get_value() & EECON1::WR) != 0;
}

void self_write_watch::check(bool was_writing) {
    if (was_writing || !writing())
        return;
    EECON1* eecon1 = eeprom_->get_reg_eecon1();
    self_write w;
    w.program = (eecon1->value.get() & EECON1::EEPGD) != 0;
    const unsigned address_low = value_of(eeprom_->get_reg_eeadr());
    const unsigned data_low = value_of(eeprom_->get_reg_eedata());
    if (w.program) {
        EEPROM_WIDE* wide = dynamic_cast<EEPROM_WIDE*>(eeprom_);
        const unsigned address_high = wide != nullptr ? value_of(wide->get_reg_eeadrh()) : 0;
        const unsigned data_high = wide != nullptr ? value_of(wide->get_reg_eedatah()) : 0;
        w.address = (address_high << 8) | address_low;
        w.value = ((data_high << 8) | data_low) & 0x3FFF;
    } else {
        w.address = address_low;
        w.value = data_low;
    }
    on_write_(w);
}

void self_write_watch::put(unsigned int new_value) {
    const bool was = writing();
    BreakpointRegister::put(new_value);
    check(was);
}

void self_write_watch::putRV(RegisterValue rv) {
    const bool was = writing();
    BreakpointRegister::putRV(rv);
    check(was);
}

void self_write_watch::setbit(unsigned int bit_number, bool new_value) {
    const bool was = writing();
    BreakpointRegister::setbit(bit_number, new_value);
    check(was);
}

}  // namespace chip
