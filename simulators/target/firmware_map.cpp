// The firmware's memory map, word by word.
#include "simulators/target/firmware_map.h"

namespace target {

Destination destination(MemoryMap map, std::uint32_t word_address) {
    if (map == MemoryMap::whole_chip)
        return {Placement::stored, word_address};
    switch (region_of(word_address)) {
        case Region::program:
            if (word_address >= kBootStart)
                return {Placement::refused, word_address};
            if (word_address < kResetWords)
                return {Placement::stored, kResetSlot + word_address};
            return {Placement::stored, word_address};
        case Region::id:
        case Region::config:
            return {Placement::skipped, word_address};
        case Region::eeprom:
            return {Placement::stored, word_address};
        case Region::aside:
            break;
    }
    return {Placement::refused, word_address};
}

}  // namespace target
