// The firmware's memory map, word by word, for each part it serves.
#include "simulators/bootloader/firmware_map.h"

namespace target {

// The part's own sizes decide, not the whole chip's (memory.h): a 4K part has no program memory
// at 0x1000-0x1FFF and no EEPROM at EEPROM_BASE + 0x80 and up.
word_destination destination(const memory_map& map, std::uint32_t word_address) {
    if (!map.firmware())
        return {placement_kind::stored, word_address};
    const pic_part& part = *map.part;
    if (word_address < part.flash_words) {
        if (word_address >= map.boot_start())
            return {placement_kind::refused, word_address};
        if (word_address < RESET_WORDS)
            return {placement_kind::stored, map.reset_slot() + word_address};
        return {placement_kind::stored, word_address};
    }
    if ((word_address >= ID_BASE && word_address < ID_END) || word_address == CONFIG_ADDRESS)
        return {placement_kind::skipped, word_address};
    if (word_address >= EEPROM_BASE && word_address < EEPROM_BASE + part.eeprom_bytes &&
        !map.marker_byte(word_address))
        return {placement_kind::stored, word_address};
    return {placement_kind::refused, word_address};
}

}  // namespace target
