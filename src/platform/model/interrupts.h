// How a serial line's interrupt reaches its handler in the PC model.
//
// An 8250 asks for its received-data interrupt while it holds a byte and IER bit 0 is set; on a
// PC the request reaches the controller only while MCR's OUT2 is on. The processor takes a request
// while its interrupt flag is set and no handler is running, the controller lets the line through,
// and the line's vector holds one of the program's handlers. Taking it puts the line in service
// and runs the handler with the flag clear; the handler's return sets the flag again, as IRET
// does. The line stays in service until the handler writes the end of interrupt.
#ifndef HEXPUSH_PLATFORM_MODEL_INTERRUPTS_H
#define HEXPUSH_PLATFORM_MODEL_INTERRUPTS_H

#include <stdint.h>

#include "platform/model/interrupt_controller.h"
#include "platform/model/vector_table.h"
#include "platform/pc_hardware.h"

inline bool uart_requests_interrupt(uint8_t ier, uint8_t mcr, bool holds_byte) {
    return holds_byte && (ier & IER_RECEIVED_DATA) && (mcr & MCR_OUT2);
}

// The interrupt line of the serial port at base: IRQ 4 for COM1, IRQ 3 for COM2.
inline int serial_port_irq(uint16_t base) {
    return base == COM1_BASE ? COM1_IRQ : COM2_IRQ;
}

// The controller, the vector table and the processor's side of an interrupt.
struct pc_interrupts : interrupt_controller, vector_table {
    bool interrupt_flag = true;
    bool in_handler = false;

    // Takes a request on line irq if the rules above let it through now, running its handler
    // from code; true when the handler ran.
    bool take_request(int irq, const handler_entries& code);
};

#endif
