// What a simulated bootloader holds, word by word, as the tests compare it.
#ifndef HEXPUSH_TESTS_BOOTLOADER_HELD_WORDS_H
#define HEXPUSH_TESTS_BOOTLOADER_HELD_WORDS_H

#include "simulators/bootloader/bootloader.h"
#include "simulators/common/intel_hex.h"

// Every written word's last value, by word address.
inline word_map held(const target::simulated_bootloader& chip) {
    word_map words;
    for (const auto& [address, cell] : chip.memory().cells())
        words[address] = cell.value;
    return words;
}

#endif
