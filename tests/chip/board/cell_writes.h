// The self-writes of one session read from hexpush-chip's log: each "write program AAAA VVVV" (a
// flash word erased and written; on the A parts one for each word of the group written) and each
// "write eeprom AAAA VV" (a data EEPROM byte), in the order they happened, and how often each
// cell was written (tests/support/write_counts). A buffer load ("load program") writes no cell.
// For the tests that hold the bootloader's writes against the cells' endurance.
#ifndef HEXPUSH_TESTS_CHIP_BOARD_CELL_WRITES_H
#define HEXPUSH_TESTS_CHIP_BOARD_CELL_WRITES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/chip/download.h"
#include "tests/support/write_counts.h"

struct cell_write {
    uint32_t address;  // a flash word's, or EEPROM_BASE + the EEPROM byte's
    uint16_t value;
};

// The writes of the nth session (see session_events), in order.
inline std::vector<cell_write> session_cell_writes(const chip_process& chip, size_t session) {
    std::vector<cell_write> writes;
    for (const std::string& event : session_events(chip, session, "write")) {
        const size_t address = event.find(' ');
        const size_t value = event.find(' ', address + 1);
        writes.push_back({static_cast<uint32_t>(std::stoul(event.substr(address + 1), nullptr, 16)),
                          static_cast<uint16_t>(std::stoul(event.substr(value + 1), nullptr, 16))});
    }
    return writes;
}

// How often each cell was written in the nth session.
inline write_counts session_write_counts(const chip_process& chip, size_t session) {
    std::vector<std::string> lines;
    for (const std::string& event : session_events(chip, session, "write"))
        lines.push_back("write " + event);
    return count_writes(lines);
}

#endif
