// A block frame as the host puts it on the line (docs/protocol.md): the write command, the
// address high and low, the count of data bytes, their sum, then each word high byte first. For
// tests that play the host themselves, to send a frame in part or with a fault of their own.
#ifndef HEXPUSH_TESTS_CHIP_RAW_FRAME_H
#define HEXPUSH_TESTS_CHIP_RAW_FRAME_H

#include <stdint.h>

#include <vector>

inline std::vector<uint8_t> raw_frame(uint16_t address, const std::vector<uint16_t>& words) {
    std::vector<uint8_t> frame = {0xE3, static_cast<uint8_t>(address >> 8),
                                  static_cast<uint8_t>(address & 0xFF),
                                  static_cast<uint8_t>(2 * words.size()), 0};
    for (const uint16_t w : words) {
        frame.push_back(static_cast<uint8_t>(w >> 8));
        frame.push_back(static_cast<uint8_t>(w & 0xFF));
        frame[4] = static_cast<uint8_t>(frame[4] + (w >> 8) + (w & 0xFF));
    }
    return frame;
}

#endif
