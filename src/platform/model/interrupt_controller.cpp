// The 8259's registers and end of interrupt.
#include "platform/model/interrupt_controller.h"

void interrupt_controller::write_port(uint16_t port, uint8_t value) {
    if (port == PIC_MASK) {
        pic_mask = value;
        return;
    }
    if (port != PIC_COMMAND || value != PIC_END_OF_INTERRUPT)
        return;  // no other command changes what the serial lines see
    // The lowest-numbered line has the highest priority, so it is the one whose service ends.
    for (int irq = 0; irq < PIC_LINES; irq++) {
        if (pic_in_service & line_bit(irq)) {
            pic_in_service &= static_cast<uint8_t>(~line_bit(irq));
            return;
        }
    }
}

uint8_t interrupt_controller::read_port(uint16_t port) const {
    return port == PIC_MASK ? pic_mask : pic_in_service;
}
