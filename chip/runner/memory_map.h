// The PIC16F877's memory as the bootloader divides it. The bootloader's own figures come from
// firmware/memory_map.inc, which the firmware is assembled with.
#ifndef HEXPUSH_CHIP_RUNNER_MEMORY_MAP_H
#define HEXPUSH_CHIP_RUNNER_MEMORY_MAP_H

#include <stdint.h>

#include "firmware/memory_map.inc"

namespace chip {

constexpr uint32_t FLASH_WORDS = 0x2000;
constexpr uint32_t BOOT_START = FLASH_WORDS - BOOT_WORDS;
constexpr uint32_t ID_WORDS = 0x2000;
constexpr uint32_t CONFIG_WORD = 0x2007;
constexpr uint32_t EEPROM_WORDS = 0x2100;
constexpr uint32_t EEPROM_BYTES = 0x100;

}  // namespace chip

#endif
