// Writes what the memory holds as an Intel HEX file in the 8-bit merged form that PIC assemblers
// produce: byte address = word address * 2, each word low byte first, records cut at gaps and at
// 16-byte boundaries (so the layout matches an assembler's), only written words. The simulators'
// HEX writer (simulators/common/intel_hex.h) writes it.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_HEX_DUMP_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_HEX_DUMP_H

#include <string>

#include "simulators/bootloader/memory.h"

namespace target {

std::string hex_dump(const memory_contents& memory);

// Replaces the file at path with hex_dump(memory). False, with errno set, when that fails.
bool write_hex_dump(const std::string& path, const memory_contents& memory);

}  // namespace target

#endif
