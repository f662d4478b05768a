// The PIC16's return stack as silicon has it: eight levels in a ring (DS30292 2.3: "the stack
// operates as a circular buffer"), so that a ninth push overwrites the oldest entry, the first
// one pushed, and a pop below the bottom takes the top one again, with no fault and nothing
// else changed. gpsim 0.31 refuses a ninth push (the call goes on, its return address lost)
// and answers a pop below the bottom with address 0, and can be set to halt on either.
// install_ring_stack() puts a ring in place of the processor's stack, with what the old one
// held.
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_RING_STACK_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_RING_STACK_H

#include <gpsim/pic-processor.h>
// After pic-processor.h, which brings what it needs.
#include <gpsim/14bit-registers.h>

namespace chip {

class ring_stack : public Stack {
  public:
    explicit ring_stack(pic_processor& cpu);

    bool push(unsigned int address) override;
    unsigned int pop() override;
};

// Replaces cpu's stack with a ring of as many levels; the old stack stays alive, for what may
// still point at it.
void install_ring_stack(pic_processor& cpu);

}  // namespace chip

#endif
