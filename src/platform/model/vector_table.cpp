// The vector table and the handlers' far addresses.
#include "platform/model/vector_table.h"

namespace {

constexpr far_address BIOS_SEGMENT = 0xF000;
constexpr far_address BIOS_FIRST_OFFSET = 0xE000;
// The handlers' segment, and their offsets: the first at 0x100, the next 0x10 further each.
constexpr far_address PROGRAM_SEGMENT = 0x1000;
constexpr unsigned FIRST_HANDLER_OFFSET = 0x100;
constexpr unsigned HANDLER_SPACING = 0x10;

}  // namespace

vector_table::vector_table() {
    for (int v = 0; v < VECTOR_COUNT; v++)
        vectors[v] = bios_entry(static_cast<uint8_t>(v));
}

far_address vector_table::bios_entry(uint8_t vector) {
    // The segment sits in the high 16 bits. Vector 0x0C gives 0xF000E030; even vector 0xFF reaches
    // only offset 0xE3FC, so the sum never carries into the segment.
    return BIOS_SEGMENT << 16 | (BIOS_FIRST_OFFSET + 4u * vector);
}

far_address vector_table::exchange(uint8_t vector, far_address entry) {
    far_address previous = vectors[vector];
    vectors[vector] = entry;
    return previous;
}

far_address handler_entries::address_of(interrupt_handler handler) {
    int i = 0;
    // When the handler is new, the search stops with i equal to count_, which is also the slot it
    // is then stored in. Slots are never freed or moved, so an address stays valid.
    while (i < count_ && handlers_[i] != handler)
        i++;
    if (i == count_) {
        if (count_ == MAX_HANDLERS)
            return 0;
        handlers_[count_++] = handler;
    }
    // The third handler, i = 2, gets 0x10000120.
    return PROGRAM_SEGMENT << 16 | (FIRST_HANDLER_OFFSET + HANDLER_SPACING * i);
}

interrupt_handler handler_entries::handler_at(far_address entry) const {
    if ((entry >> 16) != PROGRAM_SEGMENT)
        return nullptr;
    unsigned offset = entry & 0xFFFF;
    // The lower bound is tested first because the unsigned subtraction would wrap. Offset 0x105
    // leaves remainder 5 and is refused.
    if (offset < FIRST_HANDLER_OFFSET || (offset - FIRST_HANDLER_OFFSET) % HANDLER_SPACING != 0)
        return nullptr;
    unsigned index = (offset - FIRST_HANDLER_OFFSET) / HANDLER_SPACING;
    return index < static_cast<unsigned>(count_) ? handlers_[index] : nullptr;
}
