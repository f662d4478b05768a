// The return stack as a ring (see ring_stack.h).
#include "simulators/chip/module/ring_stack.h"

#include <gpsim/pic-processor.h>

namespace chip {

ring_stack::ring_stack(pic_processor& cpu) : Stack(&cpu) {}

bool ring_stack::push(unsigned int address) {
    contents[pointer & stack_mask] = address;
    pointer = (pointer + 1) & stack_mask;
    return true;
}

unsigned int ring_stack::pop() {
    pointer = (pointer - 1) & stack_mask;
    return contents[pointer];
}

void install_ring_stack(pic_processor& cpu) {
    Stack* old = cpu.stack;
    if (old == nullptr)
        return;
    ring_stack* ring = new ring_stack(cpu);
    ring->stack_mask = old->stack_mask;
    ring->pointer = old->pointer & old->stack_mask;
    for (unsigned i = 0; i <= old->stack_mask; i++)
        ring->contents[i] = old->contents[i];
    cpu.stack = ring;
}

}  // namespace chip
