// What the firmware answers to the identity command (E1, no further bytes), free of state: what
// the bootloader is, so that a host can learn the part's memory and the region without a read
// that is refused. Under a firmware's map only; the whole chip has no such command.
//
// The reply, 13 bytes: REPLY_IDENTITY, the version (IDENTITY_VERSION), the program memory's size
// in words, the region's first word, the data EEPROM's size in bytes (each two bytes, high
// first), the number of EEPROM bytes at its top that the marker takes (MARKER_EEPROM_BYTES), the
// commands byte (IDENTITY_READS, IDENTITY_CHECKSUMS, IDENTITY_AUTOBAUD; identity itself is
// implied), then S1 and S2 over the reply's bytes before them (check_sums.h).
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_IDENTITY_COMMAND_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_IDENTITY_COMMAND_H

#include <cstdint>
#include <vector>

#include "simulators/bootloader/firmware_map.h"

namespace target {

constexpr std::uint16_t IDENTITY_VERSION = 1;
// The bits of the commands byte. The target measures no line speed: it never sets the third.
constexpr std::uint8_t IDENTITY_READS = 0x01;
constexpr std::uint8_t IDENTITY_CHECKSUMS = 0x02;
constexpr std::uint8_t IDENTITY_AUTOBAUD = 0x04;

// map is a firmware's; reads: the bootloader has the read command.
std::vector<std::uint8_t> identity_reply(const memory_map& map, bool reads);

}  // namespace target

#endif
