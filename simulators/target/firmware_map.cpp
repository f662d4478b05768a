// The firmware's memory map, word by word.
#include "simulators/target/firmware_map.h"

namespace target {

word_destination destination(map_kind map, std::uint32_t word_address) {
    if (map == map_kind::whole_chip)
        return {placement_kind::stored, word_address};
    switch (region_of(word_address)) {
        case memory_region::program:
            if (word_address >= BOOT_REGION_START)
                return {placement_kind::refused, word_address};
            if (word_address < RESET_WORDS)
                return {placement_kind::stored, RESET_SLOT_START + word_address};
            return {placement_kind::stored, word_address};
        case memory_region::id:
        case memory_region::config:
            return {placement_kind::skipped, word_address};
        case memory_region::eeprom:
            return {placement_kind::stored, word_address};
        case memory_region::aside:
            break;
    }
    return {placement_kind::refused, word_address};
}

}  // namespace target
