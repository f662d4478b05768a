// The 8250 register file of the virtual PC.
#include "platform/model/emulated_uart.h"

#include "platform/model/back_end.h"
#include "platform/pc_hardware.h"

uint8_t* emulated_uart::divisor_byte(uint16_t offset) {
    if (!(lcr_ & LCR_DIVISOR_LATCH))
        return nullptr;
    if (offset == UART_DLL)
        return &dll_;
    if (offset == UART_DLM)
        return &dlm_;
    return nullptr;
}

void emulated_uart::write_register(uint16_t port, uint8_t value) {
    const uint16_t offset = static_cast<uint16_t>(port - base_);
    if (uint8_t* divisor = divisor_byte(offset)) {
        *divisor = value;
        return;
    }
    switch (offset) {
        case UART_DATA:
            if (tx_length_ == sizeof tx_)
                flush_transmitter(true);
            tx_[tx_length_++] = value;
            break;
        case UART_IER:
            ier_ = value & IER_ALL;
            break;
        case UART_LCR:
            lcr_ = value;
            if (!(value & LCR_DIVISOR_LATCH))
                apply_line_settings();
            break;
        case UART_MCR:
            mcr_ = value & MCR_ALL;
            mcr_written_ = true;
            if (attached_ && applied_mcr_ != (mcr_ & (MCR_DTR | MCR_RTS))) {
                applied_mcr_ = mcr_ & (MCR_DTR | MCR_RTS);
                line_set_modem_lines(mcr_ & MCR_DTR, mcr_ & MCR_RTS);
            }
            break;
        case UART_FCR:
            // A 16550 takes the clear bits only with the FIFOs enabled in the same write.
            if ((value & FCR_FIFO_ENABLE) && (value & FCR_CLEAR_TRANSMIT))
                discard_transmitter();
            break;
        case UART_SCRATCH:
            scratch_ = value;
            break;
        default:
            break;  // LSR and MSR take no writes that matter here
    }
}

void emulated_uart::offer_modem_lines() const {
    if (mcr_written_ && !attached_)
        line_set_modem_lines(mcr_ & MCR_DTR, mcr_ & MCR_RTS);
}

uint8_t emulated_uart::read_register(uint16_t port) {
    const uint16_t offset = static_cast<uint16_t>(port - base_);
    if (const uint8_t* divisor = divisor_byte(offset))
        return *divisor;
    switch (offset) {
        case UART_DATA:
            if (rbr_full_) {
                uint8_t received = rbr_;
                rbr_full_ = false;
                load_receiver();
                return received;
            }
            return rbr_;
        case UART_IER:
            return ier_;
        case UART_IIR:
            return interrupt_request() ? IIR_RECEIVED_DATA : IIR_NO_INTERRUPT;
        case UART_LCR:
            return lcr_;
        case UART_MCR:
            return mcr_;
        case UART_LSR: {
            uint8_t lsr = rbr_full_ ? LSR_DATA_READY : 0;
            if (tx_length_ < sizeof tx_)
                lsr |= LSR_THR_EMPTY;
            if (tx_length_ == 0)
                lsr |= LSR_TRANSMITTER_EMPTY;
            return lsr;
        }
        case UART_MSR:
            return MSR_CTS | MSR_DSR;  // no handshake line is looked at anyway
        case UART_SCRATCH:
            return scratch_;
        default:
            return 0xFF;
    }
}

bool emulated_uart::take_from_line() {
    if (!can_take_from_line())
        return false;
    if (rx_start_ > 0) {  // the queue's bytes go to its front, so that the room is in one piece
        for (size_t i = rx_start_; i < rx_end_; i++)
            rx_[i - rx_start_] = rx_[i];
        rx_end_ -= rx_start_;
        rx_start_ = 0;
    }
    size_t n = line_read_some(rx_ + rx_end_, sizeof rx_ - rx_end_);
    rx_end_ += n;
    load_receiver();
    return n > 0;
}

void emulated_uart::load_receiver() {
    if (rbr_full_ || rx_start_ == rx_end_)
        return;
    rbr_ = rx_[rx_start_++];
    rbr_full_ = true;
    if (rx_start_ == rx_end_)
        rx_start_ = rx_end_ = 0;
}

void emulated_uart::flush_transmitter(bool wait) {
    size_t sent = 0;
    while (sent < tx_length_ && attached_ && !line_lost()) {
        long n = line_write_some(tx_ + sent, tx_length_ - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        // A far end that stopped reading must not keep a break from being acted on: the wait
        // ends when one arrives, and the bytes stay gathered.
        if (!wait || line_lost() || pending_break() != 0)
            break;
        line_wait_writable(100);
    }
    if (!attached_ || line_lost())
        sent = tx_length_;  // nowhere for them to go
    for (size_t i = sent; i < tx_length_; i++)
        tx_[i - sent] = tx_[i];
    tx_length_ -= sent;
}

void emulated_uart::discard_transmitter() {
    tx_length_ = 0;
    if (attached_)
        line_discard_output();
}

void emulated_uart::apply_line_settings() {
    unsigned divisor = static_cast<unsigned>(dlm_) << 8 | dll_;
    if (divisor == 0 || !attached_)
        return;
    static const char parities[] = {'O', 'E', 'M', 'S'};
    line_settings wanted;
    wanted.baud = UART_BASE_BAUD / divisor;
    wanted.data_bits = 5 + (lcr_ & LCR_WORD_LENGTH);
    wanted.stop_bits = (lcr_ & LCR_TWO_STOP_BITS) ? 2 : 1;
    wanted.parity = (lcr_ & LCR_PARITY_ENABLE) ? parities[(lcr_ >> LCR_PARITY_SHIFT) & 0x03] : 'N';
    if (wanted == applied_)
        return;
    flush_transmitter(true);  // bytes already sent go out at the speed they were sent at
    std::string reason;
    if (line_apply(wanted, &reason)) {
        applied_ = wanted;
    } else {
        settings_failed_ = true;
        failed_baud_ = wanted.baud;
        failed_reason_ = reason;
    }
}

bool emulated_uart::take_settings_failure(unsigned long* baud, std::string* reason) {
    if (!settings_failed_)
        return false;
    settings_failed_ = false;
    *baud = failed_baud_;
    *reason = failed_reason_;
    return true;
}
