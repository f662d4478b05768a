// An 8250 UART register file whose line is the host's serial device.
//
// The divisor latch, LCR, IER and MCR behave as on the chip. Writing LCR with the latch off
// applies speed (115200 / divisor), data bits, stop bits and parity to the device; MCR's DTR and
// RTS go to the device's modem lines. The receiver holds one byte in RBR, taken from the device
// only when RBR is empty; reading RBR empties it. Sent bytes are gathered and handed to the
// device before the program next waits or reads the time, so a frame leaves in one write.
#ifndef HEXPUSH_PLATFORM_HOST_EMULATED_UART_H
#define HEXPUSH_PLATFORM_HOST_EMULATED_UART_H

#include <stddef.h>
#include <stdint.h>

#include "platform/host/serial_device.h"
#include "platform/model/interrupts.h"
#include "platform/pc_hardware.h"

class emulated_uart {
  public:
    explicit emulated_uart(uint16_t base) : base_(base) {}

    uint16_t base() const { return base_; }
    bool decodes(uint16_t port) const { return port >= base_ && port < base_ + UART_REGISTERS; }
    void attach(serial_device* device) { device_ = device; }
    bool attached() const { return device_ != nullptr; }

    void write_register(uint16_t port, uint8_t value);
    uint8_t read_register(uint16_t port);

    // The UART asks for an interrupt: a byte in RBR, received-data interrupt on, OUT2 on.
    bool interrupt_request() const { return uart_requests_interrupt(ier_, mcr_, rbr_full_); }
    bool receiver_full() const { return rbr_full_; }
    // Moves one byte from the device into an empty RBR; false when none came.
    bool sample_line();

    bool transmit_pending() const { return tx_length_ > 0; }
    // Hands gathered bytes to the device; with wait, until all are taken or the line is gone.
    void flush_transmitter(bool wait);

    // Set when the device refused the line settings; cleared by reading it.
    bool take_settings_failure(unsigned long* baud, int* error);

  private:
    void apply_line_settings();

    uint16_t base_;
    serial_device* device_ = nullptr;
    uint8_t ier_ = 0, lcr_ = 0, mcr_ = 0, dll_ = 0, dlm_ = 0, scratch_ = 0;
    uint8_t rbr_ = 0;
    bool rbr_full_ = false;
    uint8_t tx_[256];
    size_t tx_length_ = 0;
    line_settings applied_ = {0, 0, 0, 0};
    bool settings_failed_ = false;
    unsigned long failed_baud_ = 0;
    int failed_error_ = 0;
    int applied_mcr_ = -1;
};

#endif
