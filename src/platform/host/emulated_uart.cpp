// The 8250 register file of the virtual PC.
#include "platform/host/emulated_uart.h"

#include <errno.h>
#include <poll.h>

#include "platform/host/break_signals.h"

namespace {

// Turns the program's port accesses into calls on the attached serial device. Sent bytes gather in
// tx_ until a flush hands them over; received ones pass singly through rbr_, which sample_line
// fills and a read at offset 0 empties. Line settings go out from the LCR write, and a refusal is
// kept until take_settings_failure collects it. With no device attached, the registers still hold
// their values and a flush drops what was sent.
enum : uint8_t { DIVISOR_LATCH = 0x80 };
enum : uint8_t { LSR_DATA_READY = 0x01, LSR_THR_EMPTY = 0x20, LSR_TRANSMITTER_EMPTY = 0x40 };

}  // namespace

void emulated_uart::write_register(uint16_t port, uint8_t value) {
    switch (port - base_) {
        case 0:
            if (lcr_ & DIVISOR_LATCH) {
                dll_ = value;
            } else {
                if (tx_length_ == sizeof tx_)
                    flush_transmitter(true);
                tx_[tx_length_++] = value;
            }
            break;
        case 1:
            if (lcr_ & DIVISOR_LATCH) {
                dlm_ = value;
            } else {
                ier_ = value & 0x0F;
            }
            break;
        case 3:
            lcr_ = value;
            // By the time the latch closes both divisor bytes are in: LCR 0x83, DLL 12, DLM 0, LCR
            // 0x03 gives 115200 / 12 = 9600 baud, 8N1.
            if (!(value & DIVISOR_LATCH))
                apply_line_settings();
            break;
        case 4:
            mcr_ = value & 0x1F;
            // applied_mcr_ starts at -1, so the first write with a device attached sets the lines;
            // after that, a change of OUT2 alone leaves them be.
            if (device_ != nullptr && applied_mcr_ != (mcr_ & 0x03)) {
                applied_mcr_ = mcr_ & 0x03;
                device_->set_modem_lines(mcr_ & 0x01, mcr_ & 0x02);
            }
            break;
        case 7:
            scratch_ = value;
            break;
        default:
            break;  // IIR/FCR, LSR and MSR take no writes that matter here
    }
}

uint8_t emulated_uart::read_register(uint16_t port) {
    switch (port - base_) {
        case 0:
            if (lcr_ & DIVISOR_LATCH)
                return dll_;
            rbr_full_ = false;
            return rbr_;
        case 1:
            return (lcr_ & DIVISOR_LATCH) ? dlm_ : ier_;
        case 2:
            return interrupt_request() ? 0x04 : 0x01;
        case 3:
            return lcr_;
        case 4:
            return mcr_;
        case 5: {
            uint8_t lsr = rbr_full_ ? LSR_DATA_READY : 0;
            // Room in tx_ counts as an empty holding register, so a program polling this bit can
            // gather a frame without waiting for the line.
            if (tx_length_ < sizeof tx_)
                lsr |= LSR_THR_EMPTY;
            if (tx_length_ == 0)
                lsr |= LSR_TRANSMITTER_EMPTY;
            return lsr;
        }
        case 6:
            return 0x30;  // CTS and DSR: no handshake line is looked at anyway
        case 7:
            return scratch_;
        default:
            return 0xFF;
    }
}

bool emulated_uart::sample_line() {
    // An unread byte is not overwritten; the next one stays in the device until RBR is read.
    if (device_ == nullptr || rbr_full_)
        return false;
    if (device_->read_byte(&rbr_) != 1)
        return false;
    rbr_full_ = true;
    return true;
}

void emulated_uart::flush_transmitter(bool wait) {
    size_t sent = 0;
    while (sent < tx_length_ && device_ != nullptr && !device_->lost()) {
        long n = device_->write_some(tx_ + sent, tx_length_ - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        // A far end that stopped reading must not keep a break from being acted on: the wait
        // ends when one arrives, and the bytes stay gathered.
        if (!wait || device_->lost() || pending_break() != 0)
            break;
        struct pollfd p[2] = {{device_->fd(), POLLOUT, 0}, {break_wake_fd(), POLLIN, 0}};
        (void)poll(p, break_wake_fd() >= 0 ? 2 : 1, 100);
    }
    if (device_ == nullptr || device_->lost())
        sent = tx_length_;  // nowhere for them to go
    // Unsent bytes move to the front in their order: with 10 gathered and 6 sent, tx_[6] to tx_[9]
    // become tx_[0] to tx_[3].
    for (size_t i = sent; i < tx_length_; i++)
        tx_[i - sent] = tx_[i];
    tx_length_ -= sent;
}

void emulated_uart::apply_line_settings() {
    unsigned divisor = static_cast<unsigned>(dlm_) << 8 | dll_;
    if (divisor == 0 || device_ == nullptr)
        return;
    static const char parities[] = {'O', 'E', 'M', 'S'};
    line_settings wanted;
    wanted.baud = 115200ul / divisor;
    wanted.data_bits = 5 + (lcr_ & 0x03);
    wanted.stop_bits = (lcr_ & 0x04) ? 2 : 1;
    // Bits 4 and 5 pick the parity: LCR 0x1A gives index 1, 'E', with 7 data bits.
    wanted.parity = (lcr_ & 0x08) ? parities[(lcr_ >> 4) & 0x03] : 'N';
    if (wanted == applied_)
        return;
    flush_transmitter(true);  // bytes already sent go out at the speed they were sent at
    if (device_->apply(wanted)) {
        applied_ = wanted;
    } else {
        // A register write can't return an error, so the refusal is noted for later; applied_
        // keeps its old value, so the next LCR write with the latch off tries again.
        settings_failed_ = true;
        failed_baud_ = wanted.baud;
        failed_error_ = errno;
    }
}

bool emulated_uart::take_settings_failure(unsigned long* baud, int* error) {
    if (!settings_failed_)
        return false;
    settings_failed_ = false;
    *baud = failed_baud_;
    *error = failed_error_;
    return true;
}
