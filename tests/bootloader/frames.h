// Building the bytes a host sends, for the target's tests.
#ifndef HEXPUSH_TESTS_BOOTLOADER_FRAMES_H
#define HEXPUSH_TESTS_BOOTLOADER_FRAMES_H

#include <cstdint>
#include <vector>

#include "simulators/bootloader/codes.h"

using byte_list = std::vector<std::uint8_t>;

// A block frame for words at word_address, with its checksum right.
inline byte_list block_frame(std::uint16_t word_address, const std::vector<std::uint16_t>& words) {
    byte_list frame = {target::CMD_WRITE, static_cast<std::uint8_t>(word_address >> 8),
                       static_cast<std::uint8_t>(word_address & 0xFF),
                       static_cast<std::uint8_t>(2 * words.size()), 0};
    std::uint8_t sum = 0;
    for (std::uint16_t w : words) {
        for (std::uint8_t b : {static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)}) {
            frame.push_back(b);
            sum = static_cast<std::uint8_t>(sum + b);
        }
    }
    frame[4] = sum;
    return frame;
}

inline byte_list operator+(byte_list a, const byte_list& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

#endif
