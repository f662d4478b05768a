// The chip's memory as Intel HEX: program words that are not blank (3FFF), the configuration
// word at 2007 and the data EEPROM bytes that are not blank (FF) as words 2100 + address with a
// high byte of 0. Byte address = word address * 2, low byte first, as PIC tools write them, in
// records of up to 16 bytes without an upper address (INHX8M).
#ifndef HEXPUSH_SIMULATORS_CHIP_MODULE_MEMORY_DUMP_H
#define HEXPUSH_SIMULATORS_CHIP_MODULE_MEMORY_DUMP_H

#include <string>

#include "simulators/common/intel_hex.h"

class pic_processor;

namespace chip {

// What cpu holds now.
word_map chip_memory(pic_processor& cpu);
// Replaces the file at path with what cpu holds now; false when it could not.
bool write_memory_dump(const std::string& path, pic_processor& cpu);

}  // namespace chip

#endif
