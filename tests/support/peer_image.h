// The word image of a unit test against checksum_peer (tests/support/checksum_peer.h): ranges of
// made-up words added to the image, the chip made to hold the image, and the peer's identity as
// the host takes it.
#ifndef HEXPUSH_TESTS_SUPPORT_PEER_IMAGE_H
#define HEXPUSH_TESTS_SUPPORT_PEER_IMAGE_H

#include <stdint.h>

#include "image/word_image.h"
#include "protocol/identity_request.h"
#include "tests/support/checksum_peer.h"

// count words from first, after the image's rows; seed makes other words at the same addresses.
inline void add_words(uint16_t first, uint16_t count, uint16_t seed = 0) {
    for (uint16_t i = 0; i < count; i++) {
        const uint16_t a = static_cast<uint16_t>(first + i);
        const uint16_t w = static_cast<uint16_t>(a >= 0x2100 ? (a * 7 + seed) & 0xFF
                                                             : (a * 131 + seed * 17) & 0x3FFF);
        word_image[word_count++] = {a, static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)};
    }
}

// The chip's value for each word of the image, the later row winning.
inline void load_image_into(checksum_peer& peer) {
    for (uint16_t row = 0; row < word_count; row++) {
        const word_record& w = word_image[row];
        if (w.word_address < 0x2000)
            peer.memory[w.word_address] = static_cast<uint16_t>((w.high & 0x3F) << 8 | w.low);
        else if (w.word_address >= 0x2100)
            peer.memory[w.word_address] = w.low;
    }
}

// The peer's identity as the host takes it.
inline bootloader_identity identity_of(const checksum_peer& peer) {
    return {1,
            peer.program_words,
            peer.region_first,
            peer.eeprom_bytes,
            peer.marker_bytes,
            static_cast<uint8_t>((peer.has_read ? 1 : 0) | (peer.has_checksum ? 2 : 0))};
}

#endif
