// How the bootloader firmware writes, with its memory map: a taken frame's words, and the
// download marker that says whether the program in the flash is whole.
//
// Only what changes is written: a program word or EEPROM byte that already holds its value is
// left as it is, so a download of what the chip holds writes nothing. Program words go per
// aligned group of four: on an A part the group is written whole, its words that the frame does
// not carry read from the flash and written back (a group that the frame does not change is not
// written); on the other parts the group's changed words are written, one by one. Before the
// first word that changes, the marker is cleared (MARKER_CLEARED in its four words) unless it
// is; the run command marks it done (MARKER_DONE) unless it is.
//
// The memory's cells take the words whose value a write changes; a group's words written back
// unchanged stay as they were. Each call gives the log lines of what it wrote, in order: on an
// A part "write AAAA BBBB" for each group written, on the others one for each run of changed
// words at consecutive addresses (EEPROM bytes alike on both), and "marker cleared" or "marker
// done" when the marker is written.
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

// Writes a frame's stored words, in the frame's order, under map (a firmware's).
std::vector<std::string> write_frame(memory_contents& memory, const memory_map& map,
                                     const std::vector<placed_word>& words);

// The run command's write: the marker done, unless it is.
std::vector<std::string> mark_done(memory_contents& memory, const memory_map& map);

// The marker's first word holds MARKER_DONE: a download was completed.
bool marker_done(const memory_contents& memory, const memory_map& map);

}  // namespace target

#endif
