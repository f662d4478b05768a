// Taking one interrupt request.
#include "platform/model/interrupts.h"

bool pc_interrupts::take_request(int irq, const handler_entries& code) {
    if (!interrupt_flag || in_handler || !passes(irq))
        return false;
    interrupt_handler handler = code.handler_at(vectors[PIC_FIRST_VECTOR + irq]);
    if (handler == nullptr)
        return false;
    // The line enters service before the handler runs, so that the handler's end of interrupt
    // finds its bit set and can clear it.
    begin_service(irq);
    interrupt_flag = false;
    in_handler = true;
    handler();
    in_handler = false;
    interrupt_flag = true;
    return true;
}
