// The PC model's interrupt vector table, and the far addresses at which the program's handlers
// appear in it.
//
// The table starts with 256 distinct BIOS-looking entries (segment 0xF000), so that a vector put
// back can be told from any other. The program's handlers have no real-mode address on a host;
// handler_entries gives each a stable far address in a segment of its own and finds the handler
// again from an entry that the program stored in the table.
#ifndef HEXPUSH_PLATFORM_MODEL_VECTOR_TABLE_H
#define HEXPUSH_PLATFORM_MODEL_VECTOR_TABLE_H

#include <stdint.h>

#include "platform/machine.h"

enum { VECTOR_COUNT = 256 };

struct vector_table {
    far_address vectors[VECTOR_COUNT];

    vector_table();
    // Stores entry in slot vector and gives back what the slot held.
    far_address exchange(uint8_t vector, far_address entry);
    // The entry that slot vector holds before anything is stored in it.
    static far_address bios_entry(uint8_t vector);
};

class handler_entries {
  public:
    enum { MAX_HANDLERS = 4 };

    // The far address of handler, the same at every call; 0 when MAX_HANDLERS others have one.
    far_address address_of(interrupt_handler handler);
    // The handler at entry, or nullptr when entry is not one of the addresses given out.
    interrupt_handler handler_at(far_address entry) const;

  private:
    interrupt_handler handlers_[MAX_HANDLERS] = {};
    int count_ = 0;
};

#endif
