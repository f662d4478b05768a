// The PC model's 8259 interrupt controller: the mask register on port 0x21, the in-service
// register, and the non-specific end of interrupt written to port 0x20.
//
// A request on a line gets through while the line is neither masked nor in service; taking it
// puts the line in service until an end of interrupt. It starts with the mask a PC BIOS leaves.
// Reading port 0x20 gives the in-service register. The fields are the registers themselves, so
// that a test double can show and set them.
#ifndef HEXPUSH_PLATFORM_MODEL_INTERRUPT_CONTROLLER_H
#define HEXPUSH_PLATFORM_MODEL_INTERRUPT_CONTROLLER_H

#include <stdint.h>

#include "platform/pc_hardware.h"

// Timer, keyboard, cascade and floppy lines open; both serial lines (IRQ 3 and 4), IRQ 5 and the
// printer masked.
constexpr uint8_t BIOS_PIC_MASK = 0xB8;

struct interrupt_controller {
    uint8_t pic_mask = BIOS_PIC_MASK;
    uint8_t pic_in_service = 0;

    static bool decodes(uint16_t port) { return port == PIC_COMMAND || port == PIC_MASK; }
    void write_port(uint16_t port, uint8_t value);
    uint8_t read_port(uint16_t port) const;

    // A request on line irq would be let through now.
    bool passes(int irq) const { return !((pic_mask | pic_in_service) & line_bit(irq)); }
    void begin_service(int irq) { pic_in_service |= line_bit(irq); }

    static uint8_t line_bit(int irq) { return static_cast<uint8_t>(1u << irq); }
};

#endif
