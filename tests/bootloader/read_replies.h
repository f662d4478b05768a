// The bytes of a read request and of the reply it must get, for the target's tests. The check
// is worked out here again, byte by byte as docs/protocol.md gives it, not taken from the target.
#ifndef HEXPUSH_TESTS_BOOTLOADER_READ_REPLIES_H
#define HEXPUSH_TESTS_BOOTLOADER_READ_REPLIES_H

#include <cstdint>

#include "frames.h"
#include "simulators/bootloader/codes.h"

inline byte_list read_request_bytes(std::uint16_t first, std::uint8_t count) {
    return {target::CMD_READ, static_cast<std::uint8_t>(first >> 8),
            static_cast<std::uint8_t>(first & 0xFF), count};
}

// kind, then data, then S1 and S2 over the request after its E9, kind and data.
inline byte_list read_reply_bytes(const byte_list& request, std::uint8_t kind,
                                  const byte_list& data) {
    unsigned s1 = 0, s2 = 0;
    const byte_list checked =
        byte_list(request.begin() + 1, request.end()) + byte_list{kind} + data;
    for (std::uint8_t b : checked) {
        s1 = (s1 + b) % 256;
        s2 = (s2 + s1) % 256;
    }
    return byte_list{kind} + data +
           byte_list{static_cast<std::uint8_t>(s1), static_cast<std::uint8_t>(s2)};
}

// The words as a reply carries them: each high byte first.
inline byte_list word_bytes(const std::vector<std::uint16_t>& words) {
    byte_list bytes;
    for (std::uint16_t w : words) {
        bytes.push_back(static_cast<std::uint8_t>(w >> 8));
        bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
    }
    return bytes;
}

#endif
