// Watching EECON1 for writes, and the write buffer and write times (see self_writes.h).
#include "simulators/chip/module/self_writes.h"

#include <gpsim/clock_phase.h>
#include <gpsim/eeprom.h>
#include <gpsim/gpsim_time.h>
#include <gpsim/pic-processor.h>

namespace chip {

namespace {

unsigned value_of(Register* reg) {
    return reg != nullptr ? reg->get_value() & 0xFF : 0;
}

}  // namespace

self_write_watch::self_write_watch(pic_processor& cpu, const write_model& model, report on_write)
    : BreakpointRegister(&cpu, nullptr, nullptr),
      cpu_(cpu),
      model_(model),
      on_write_(std::move(on_write)) {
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

uint64_t self_write_watch::cycles_in(double seconds) const {
    const double cycles = seconds * get_cycles().instruction_cps();
    return cycles < 1 ? 1 : static_cast<uint64_t>(cycles + 0.5);
}

void self_write_watch::check(bool was_writing) {
    if (was_writing || !writing())
        return;
    EECON1* eecon1 = eeprom_->get_reg_eecon1();
    const unsigned address_low = value_of(eeprom_->get_reg_eeadr());
    const unsigned data_low = value_of(eeprom_->get_reg_eedata());
    if ((eecon1->value.get() & EECON1::EEPGD) == 0) {
        on_write_({self_write::eeprom, address_low, data_low});
        if (model_.eeprom_seconds > 0) {
            // gpsim's own end of the write, later: WR stays set and EEIF clear until then.
            get_cycles().clear_break(eeprom_);
            get_cycles().set_break(get_cycles().get() + cycles_in(model_.eeprom_seconds), eeprom_);
        }
        return;
    }
    EEPROM_WIDE* wide = dynamic_cast<EEPROM_WIDE*>(eeprom_);
    const unsigned address_high = wide != nullptr ? value_of(wide->get_reg_eeadrh()) : 0;
    const unsigned data_high = wide != nullptr ? value_of(wide->get_reg_eedatah()) : 0;
    program_write((address_high << 8) | address_low, ((data_high << 8) | data_low) & 0x3FFF);
}

void self_write_watch::program_write(unsigned address, unsigned value) {
    if (!model_.buffer) {
        on_write_({self_write::program, address, value});
        // gpsim would store EEDATH's top two bits too: the module writes the word itself, as
        // flash keeps it, at gpsim's time or the part's.
        get_cycles().clear_break(eeprom_);
        start_program_write(address, 1, &value);
        return;
    }
    // gpsim would write the one word: the buffer takes it instead.
    get_cycles().clear_break(eeprom_);
    const unsigned position = address % GROUP;
    buffer_[position] = value;
    if (position != GROUP - 1) {
        on_write_({self_write::buffer_load, address, value});
        complete();  // a buffer register is loaded at once
        return;
    }
    const unsigned first = address - position;
    for (unsigned i = 0; i < GROUP; i++)
        on_write_({self_write::program, first + i, buffer_[i]});
    start_program_write(first, GROUP, buffer_);
}

void self_write_watch::start_program_write(unsigned first, unsigned count, const unsigned* words) {
    pending_first_ = first;
    pending_count_ = count;
    for (unsigned i = 0; i < count; i++)
        pending_[i] = words[i];
    uint64_t cycles = EPROM_WRITE_TIME;
    if (model_.program_seconds > 0) {
        cycles = cycles_in(model_.program_seconds);
        // The instruction that set WR is the last one before the halt; time (the line, the
        // timers) goes on, instructions do not. The CPU idles as gpsim's sleep makes it idle,
        // without sleep's changes to STATUS and the PC.
        cpu_.mCurrentPhase->setNextPhase(cpu_.mIdle);
        cpu_.mCurrentPhase = cpu_.mIdle;
        cpu_.mIdle->setNextPhase(cpu_.mIdle);
        stalled_ = true;
    }
    get_cycles().set_break(get_cycles().get() + cycles, &end_);
}

void self_write_watch::end_program_write() {
    for (unsigned i = 0; i < pending_count_; i++)
        cpu_.init_program_memory_at_index(pending_first_ + i, pending_[i]);
    pending_count_ = 0;
    complete();
    if (stalled_) {
        stalled_ = false;
        // Unless a reset has meanwhile started the CPU again.
        if (cpu_.mCurrentPhase == cpu_.mIdle)
            cpu_.mIdle->setNextPhase(cpu_.mExecute1Cycle);
    }
}

void self_write_watch::complete() {
    eeprom_->write_is_complete();
    if ((eeprom_->get_reg_eecon1()->value.get() & EECON1::WREN) != 0)
        eeprom_->get_reg_eecon2()->unready();
    else
        eeprom_->get_reg_eecon2()->unarm();
}

void self_write_watch::with_data_eeprom_high_bytes_clear(bool program,
                                                         const std::function<void()>& access) {
    EEPROM_WIDE* wide = dynamic_cast<EEPROM_WIDE*>(eeprom_);
    if (program || wide == nullptr) {
        access();
        return;
    }
    Register* address_high = wide->get_reg_eeadrh();
    Register* data_high = wide->get_reg_eedatah();
    const unsigned held_address = address_high->get_value(), held_data = data_high->get_value();
    address_high->put_value(0);
    data_high->put_value(0);
    access();
    address_high->put_value(held_address);
    data_high->put_value(held_data);
}

void self_write_watch::put(unsigned int new_value) {
    const bool was = writing();
    with_data_eeprom_high_bytes_clear((new_value & EECON1::EEPGD) != 0,
                                      [&] { BreakpointRegister::put(new_value); });
    check(was);
}

void self_write_watch::putRV(RegisterValue rv) {
    const bool was = writing();
    with_data_eeprom_high_bytes_clear((rv.data & EECON1::EEPGD) != 0,
                                      [&] { BreakpointRegister::putRV(rv); });
    check(was);
}

void self_write_watch::setbit(unsigned int bit_number, bool new_value) {
    const bool was = writing();
    const bool program = (getReplaced()->get_value() & EECON1::EEPGD) != 0;
    with_data_eeprom_high_bytes_clear(program,
                                      [&] { BreakpointRegister::setbit(bit_number, new_value); });
    check(was);
}

void self_write_watch::reset(RESET_TYPE type) {
    getReplaced()->reset(type);
}

}  // namespace chip
