// How the bootloader firmware writes, with its memory map: a taken frame's words, and the
// download marker in the data EEPROM that says whether the program in the flash is whole.
//
// Program words go per aligned group of four, on both families alike: the group's words that the
// frame does not carry are read from the flash (in the reset slot's group, a word that no frame
// of the session brought is 3FFF instead), and a group that then differs from the flash is
// written whole; one that does not is not written, so a download of what the chip holds writes
// no program word and no EEPROM byte but the marker's. EEPROM bytes are written one by one, each
// only when it differs.
//
// The marker is two EEPROM bytes, S and D: the last download was complete when D is
// S ^ MARKER_KEY (so an erased FF FF is not). Every frame taken, whether or not it changes
// memory, first clears a complete marker by writing S + 1; the run command sets an incomplete
// one by writing D = S ^ MARKER_KEY. So each byte is written at most once a download, and a
// download of what the chip holds writes each of the two once.
//
// The memory's cells take the words whose value a write changes; a group's words written back
// unchanged stay as they were. Each call gives the log lines of what it wrote, in order: "write
// AAAA BBBB" for each group written and for each run of changed EEPROM bytes at consecutive
// addresses, and "marker cleared" or "marker done" when the marker is written.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_FIRMWARE_WRITES_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_FIRMWARE_WRITES_H

#include <cstdint>
#include <string>
#include <vector>

#include "simulators/bootloader/firmware_map.h"
#include "simulators/bootloader/memory.h"

namespace target {

struct placed_word {
    std::uint32_t address;  // where the map puts it
    std::uint16_t word;     // as the frame carries it
};

// Writes a frame's stored words, in the frame's order, under map (a firmware's). slot_brought has
// a bit for each word of the reset slot that a frame of this session brought (bit n: the slot's
// word n); the frame's own are added to it.
std::vector<std::string> write_frame(memory_contents& memory, const memory_map& map,
                                     const std::vector<placed_word>& words,
                                     std::uint8_t& slot_brought);

// The run command's write: the marker set, unless it is complete.
std::vector<std::string> mark_done(memory_contents& memory, const memory_map& map);

// D == S ^ MARKER_KEY: the last download was completed.
bool marker_complete(const memory_contents& memory, const memory_map& map);

}  // namespace target

#endif
