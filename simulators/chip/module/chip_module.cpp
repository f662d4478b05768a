// The module: its parts wired together and to gpsim (see chip_module.h).
#include "simulators/chip/module/chip_module.h"

#include <errno.h>
#include <gpsim/breakpoints.h>
#include <gpsim/gpsim_time.h>
#include <gpsim/packages.h>
#include <gpsim/pic-processor.h>
#include <string.h>

#include "firmware/memory_map.inc"
#include "simulators/chip/module/memory_dump.h"
#include "simulators/chip/module/ring_stack.h"
#include "simulators/chip/module/watchdog.h"

namespace chip {

namespace {

// How often the module looks at the line and its runner, in simulated time: well under a byte's
// time at 115200 baud.
constexpr double TICK_SECONDS = 50e-6;
// How long after a byte from the host the simulation keeps to the host's pace, in simulated
// time: past the firmware's longest wait for a byte, its idle end (IDLE_MS, 3 s by default,
// after which it closes the session and may start the program), so that a pause of the host's
// shorter than that (a loaded machine's) is never taken for a host that has left.
constexpr double PACING_SECONDS = 4.0;

enum pin_number { RX_PIN = 1, TX_PIN, WATCH_PIN };

}  // namespace

Module* chip_module::construct(const char* name) {
    return new chip_module(name);
}

chip_module::chip_module(const char* name)
    : Module(name, "The PC's end of a serial line, on a pseudo-terminal"),
      settings_(settings_from_environment()),
      link_(settings_.requests_fd, settings_.answers_fd),
      pacing_(PACING_SECONDS) {
    cpu_ = dynamic_cast<pic_processor*>(get_active_cpu());

    create_pkg(3);
    rx_pin_ = new drive_pin(link::RX_PIN);
    tx_pin_ = new sense_pin(link::TX_PIN, true, [this](bool level) { receiver_->edge(level); });
    watch_pin_ = new sense_pin(link::WATCH_INPUT, false, [this](bool level) {
        (void)level;
        log_.add("edge " + settings_.watch_pin + " " + std::to_string(get_cycles().get()));
    });
    assign_pin(RX_PIN, rx_pin_);
    assign_pin(TX_PIN, tx_pin_);
    assign_pin(WATCH_PIN, watch_pin_);
    addSymbol(rx_pin_);
    addSymbol(tx_pin_);
    addSymbol(watch_pin_);

    sender_ = std::make_unique<host_sender>([this](bool level) { rx_pin_->drive(level); },
                                            [this]() { send_next(); });
    receiver_ = std::make_unique<chip_receiver>(
        [this]() { return line_.format(); }, [this]() { return tx_pin_->level(); },
        [this](uint8_t byte, bool framing_error) { chip_byte(byte, framing_error); });
    if (cpu_ != nullptr) {
        writes_ = new self_write_watch(*cpu_, settings_.writes, [this](const self_write& w) {
            switch (w.kind) {
                case self_write::program:
                    log_.add("write program " + hex(w.address, 4) + " " + hex(w.value, 4));
                    break;
                case self_write::buffer_load:
                    log_.add("load program " + hex(w.address, 4) + " " + hex(w.value, 4));
                    break;
                case self_write::eeprom:
                    log_.add("write eeprom " + hex(EEPROM_BASE + w.address, 4) + " " +
                             hex(w.value, 2));
                    break;
            }
        });
        if (!writes_->installed()) {
            delete writes_;
            writes_ = nullptr;
        }
        usart_ = new usart(*cpu_);
        install_ring_stack(*cpu_);
        let_resets_run_on(*cpu_);
    }
    addSymbol(&finish_request_);

    // A log that can't be written is said in place of the line, and the chip never runs.
    if (!log_.open(settings_.log_file)) {
        link_.answer("error: can't write " + settings_.log_file + ": " + strerror(errno));
        return;
    }
    if (line_.path().empty()) {
        link_.answer(link::NO_LINE);
        return;
    }
    get_cycles().set_break(get_cycles().get() + cycles_in(TICK_SECONDS), &ticker_);
    link_.answer(link::LINE_PREFIX + line_.path());
}

chip_module::~chip_module() {
    finish(false);
    get_cycles().clear_break(&ticker_);
    if (sender_)
        get_cycles().clear_break(sender_.get());
    if (receiver_)
        get_cycles().clear_break(receiver_.get());
    removeSymbol(rx_pin_);
    removeSymbol(tx_pin_);
    removeSymbol(watch_pin_);
    removeSymbol(&finish_request_);
}

double chip_module::simulated_seconds() const {
    return static_cast<double>(get_cycles().get()) / get_cycles().instruction_cps();
}

uint64_t chip_module::cycles_in(double seconds) const {
    const double cycles = seconds * get_cycles().instruction_cps();
    return cycles < 1 ? 1 : static_cast<uint64_t>(cycles);
}

void chip_module::tick() {
    switch (link_.next()) {
        case request::reset:
            reset_chip();
            link_.answer(link::RESET_DONE);
            break;
        case request::finish:
            finish(true);
            return;
        case request::none:
            break;
    }
    changes_.clear();
    line_.watch_hosts(changes_);
    for (const bool attached : changes_) {
        attached_ = attached;
        note_dropped();
        log_.add(attached ? "attach" : "detach");
        if (attached && settings_.reset_on_attach)
            reset_chip();
    }
    if (!sender_->busy())
        send_next();
    if (settings_.real_time) {
        throttle_.hold(simulated_seconds());
    } else if (!sender_->busy()) {
        const double wait = pacing_.ahead(simulated_seconds());
        if (wait > 0)
            line_.wait(wait);
    }
    get_cycles().set_break(get_cycles().get() + cycles_in(TICK_SECONDS), &ticker_);
}

void chip_module::send_next() {
    if (pending_at_ == pending_count_) {
        pending_at_ = 0;
        pending_count_ = line_.take(pending_, sizeof pending_);
        if (pending_count_ == 0)
            return;
    }
    uint8_t byte = pending_[pending_at_++];
    pacing_.byte_taken(simulated_seconds());
    host_bytes_++;
    log_.add("rx " + hex(byte, 2));
    if (host_bytes_ == settings_.flip.byte) {
        const uint8_t flipped = byte ^ settings_.flip.mask;
        log_.add("flip " + std::to_string(host_bytes_) + " " + hex(byte, 2) + "->" +
                 hex(flipped, 2));
        byte = flipped;
    }
    const frame_format format = line_.format();
    if (format.baud == 0)
        return;  // a line without a speed carries nothing
    const bool framing_error = host_bytes_ == settings_.framing_error;
    if (framing_error)
        log_.add("framing-error " + std::to_string(host_bytes_) + " " + hex(byte, 2));
    sender_->send(byte, format, framing_error);
}

void chip_module::chip_byte(uint8_t byte, bool framing_error) {
    // Only to a host that the module has seen come (and has reset the chip for, if asked).
    if (!attached_ || !line_.give(byte)) {
        dropped_++;
        return;
    }
    log_.add("tx " + hex(byte, 2) + (framing_error ? " framing-error" : ""));
}

void chip_module::note_dropped() {
    if (dropped_ == 0)
        return;
    log_.add("dropped " + std::to_string(dropped_));
    dropped_ = 0;
}

void chip_module::reset_chip() {
    if (cpu_ == nullptr)
        return;
    log_.add("reset");
    // A pulse on MCLR: gpsim's cycle counter stands still while the chip is held in reset, so
    // the chip leaves it at once.
    cpu_->reset(MCLR_RESET);
    cpu_->reset(EXIT_RESET);
}

void chip_module::finish(bool halt) {
    if (finished_)
        return;
    finished_ = true;
    note_dropped();
    if (!settings_.dump_file.empty() && cpu_ != nullptr) {
        if (!write_memory_dump(settings_.dump_file, *cpu_))
            log_.add("error: the dump could not be written to " + settings_.dump_file);
    }
    log_.add("end");
    link_.answer(link::FINISHED);
    if (halt)
        get_bp().halt();
}

}  // namespace chip

// The module types this library offers gpsim.
extern "C" Module_Types* get_mod_list() {
    static Module_Types types[] = {
        {{chip::link::MODULE_TYPE, chip::link::MODULE_TYPE}, chip::chip_module::construct},
        {{nullptr, nullptr}, nullptr},
    };
    return types;
}
