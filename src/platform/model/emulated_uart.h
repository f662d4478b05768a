// An 8250 UART register file whose line is the back end's serial device (back_end.h).
//
// The divisor latch, LCR, IER and MCR behave as on the chip. Writing LCR with the latch off
// applies speed (115200 / divisor), data bits, stop bits and parity to the line; MCR's DTR and
// RTS go to the line's modem lines.
//
// Received bytes reach RBR through a receive queue, as a UART driver's queue holds them: the
// owner moves what the device holds into the queue with take_from_line (one read), only when it
// knows the device has something, and never at a register access. RBR holds one byte at a time;
// reading it gives that byte and brings the next queued one in, so the receive interrupt stays
// asked for, one byte per interrupt, until the queue is empty. Nothing is ever dropped: a byte
// waits in the queue, or in the device, until the program reads RBR.
//
// Sent bytes are gathered and handed to the device before the program next waits or reads the
// time, so a frame leaves in one write. FCR's transmit clear (with its FIFO enable, as a 16550
// takes it) stands for the whole way out: the gathered bytes are dropped and so is what the
// device still holds to send; the FIFOs' mode itself is not kept, since every byte goes through
// the gathering anyway.
#ifndef HEXPUSH_PLATFORM_MODEL_EMULATED_UART_H
#define HEXPUSH_PLATFORM_MODEL_EMULATED_UART_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "platform/model/back_end.h"
#include "platform/model/interrupts.h"
#include "platform/pc_hardware.h"

class emulated_uart {
  public:
    explicit emulated_uart(uint16_t base) : base_(base) {}

    uint16_t base() const { return base_; }
    bool decodes(uint16_t port) const { return port >= base_ && port < base_ + UART_REGISTERS; }
    // From now on this UART's registers drive the back end's line.
    void attach() { attached_ = true; }
    // Just before the line is opened: modem lines that the program wrote into MCR before the
    // attach are handed to the device, which opens with them where its open sets them. A UART
    // whose MCR was never written hands nothing, and the device opens as it always does.
    void offer_modem_lines() const;

    void write_register(uint16_t port, uint8_t value);
    uint8_t read_register(uint16_t port);

    // The UART asks for an interrupt: a byte in RBR, received-data interrupt on, OUT2 on.
    bool interrupt_request() const { return uart_requests_interrupt(ier_, mcr_, rbr_full_); }
    // The queue has room for what the device may hold.
    bool can_take_from_line() const { return attached_ && rx_end_ - rx_start_ < sizeof rx_; }
    // Moves what the device holds into the queue, in one read of at most the room left, and
    // fills an empty RBR from it; false when the read gave nothing.
    bool take_from_line();

    bool transmit_pending() const { return tx_length_ > 0; }
    // Hands gathered bytes to the device; with wait, until all are taken or the line is gone.
    void flush_transmitter(bool wait);
    // Drops the gathered bytes and what the device holds to send.
    void discard_transmitter();

    // Set when the device refused the line settings; cleared by reading it.
    bool take_settings_failure(unsigned long* baud, std::string* reason);

  private:
    // With LCR's divisor latch on, DLL and DLM stand where RBR/THR and IER are: the divisor's
    // byte at offset then, nullptr at any other offset or with the latch off.
    uint8_t* divisor_byte(uint16_t offset);
    void apply_line_settings();
    void load_receiver();

    uint16_t base_;
    bool attached_ = false;
    uint8_t ier_ = 0, lcr_ = 0, mcr_ = 0, dll_ = 0, dlm_ = 0, scratch_ = 0;
    uint8_t rbr_ = 0;
    bool rbr_full_ = false;
    uint8_t rx_[512];  // queued bytes are rx_[rx_start_] to rx_[rx_end_ - 1]
    size_t rx_start_ = 0;
    size_t rx_end_ = 0;
    uint8_t tx_[256];
    size_t tx_length_ = 0;
    line_settings applied_ = {0, 0, 0, 0};
    bool settings_failed_ = false;
    unsigned long failed_baud_ = 0;
    std::string failed_reason_;
    int applied_mcr_ = -1;
    bool mcr_written_ = false;
};

#endif
