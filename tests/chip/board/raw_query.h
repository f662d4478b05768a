// The identity and checksum commands as the host puts them on the line, and the replies the
// bootloader owes them, worked out here from their definition: the request's bytes after the
// command byte and every reply byte before S1 taken as S1 += b, S2 += S1 (both from 0, modulo
// 256). Identity: E1, answered E0, version, flash words, the region's start, EEPROM bytes (each
// two bytes high first), the marker's bytes, a commands byte, S1 S2. Checksum: E5, the first
// word's address (high byte first) and the number of words N in one byte (00 for 256), answered
// as a read of the range with the words left out and B in their place: EC, B (over the words in
// address order as a read gives them, A and B from 0, A += w, then B += A, modulo 65536; high
// byte first), then S1 S2 over the request, EC, the words' bytes (high byte first, not sent) and
// B; or refused with a byte, then S1 S2.
#ifndef HEXPUSH_TESTS_CHIP_BOARD_RAW_QUERY_H
#define HEXPUSH_TESTS_CHIP_BOARD_RAW_QUERY_H

#include <stdint.h>

#include <vector>

#include "firmware/memory_map.inc"
#include "simulators/common/parts.h"

constexpr uint8_t IDENTIFY = 0xE1, IDENTITY = 0xE0, CHECKSUM = 0xE5, SUMS = 0xEC;
// The identity's version (two bytes on the line), and its commands byte's bits.
constexpr uint16_t IDENTITY_VERSION_1 = 0x0001;
constexpr uint8_t HAS_READ = 0x01, HAS_CHECKSUM = 0x02;

// reply with S1 and S2 over request (less its command byte) and reply appended.
inline std::vector<uint8_t> with_check_bytes(const std::vector<uint8_t>& request,
                                             std::vector<uint8_t> reply) {
    uint8_t s1 = 0, s2 = 0;
    std::vector<uint8_t> checked(request.begin() + 1, request.end());
    checked.insert(checked.end(), reply.begin(), reply.end());
    for (const uint8_t b : checked) {
        s1 = static_cast<uint8_t>(s1 + b);
        s2 = static_cast<uint8_t>(s2 + s1);
    }
    reply.push_back(s1);
    reply.push_back(s2);
    return reply;
}

inline void push_word(std::vector<uint8_t>& bytes, uint32_t word) {
    bytes.push_back(static_cast<uint8_t>(word >> 8));
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
}

inline std::vector<uint8_t> identity_reply(const pic_part& part, uint8_t commands) {
    std::vector<uint8_t> reply = {IDENTITY};
    push_word(reply, IDENTITY_VERSION_1);
    push_word(reply, part.flash_words);
    push_word(reply, part.boot_start());
    push_word(reply, part.eeprom_bytes);
    reply.push_back(MARKER_EEPROM_BYTES);
    reply.push_back(commands);
    return with_check_bytes({IDENTIFY}, reply);
}

// The largest range of one checksum request, sent as a count byte of 00.
constexpr unsigned CHECKSUM_MAX_WORDS = 256;

// count is 1 to CHECKSUM_MAX_WORDS; its low byte goes on the line.
inline std::vector<uint8_t> checksum_request(uint16_t address, uint16_t count) {
    std::vector<uint8_t> request = {CHECKSUM};
    push_word(request, address);
    request.push_back(static_cast<uint8_t>(count & 0xFF));
    return request;
}

// B over words in address order: A and B from 0, A += w, then B += A, modulo 65536.
inline uint16_t checksum_b(const std::vector<uint16_t>& words) {
    uint16_t a = 0, b = 0;
    for (const uint16_t w : words) {
        a = static_cast<uint16_t>(a + w);
        b = static_cast<uint16_t>(b + a);
    }
    return b;
}

// The reply to checksum_request(address, words.size()) over these words.
inline std::vector<uint8_t> checksum_reply(uint16_t address, const std::vector<uint16_t>& words) {
    const uint16_t b = checksum_b(words);
    std::vector<uint8_t> unsent = {SUMS};
    for (const uint16_t w : words)
        push_word(unsent, w);
    push_word(unsent, b);
    const std::vector<uint8_t> checked =
        with_check_bytes(checksum_request(address, static_cast<uint16_t>(words.size())), unsent);
    std::vector<uint8_t> reply = {SUMS};
    push_word(reply, b);
    reply.insert(reply.end(), checked.end() - 2, checked.end());
    return reply;
}

// A refusal of checksum_request(address, count) with kind.
inline std::vector<uint8_t> checksum_refusal(uint16_t address, uint16_t count, uint8_t kind) {
    return with_check_bytes(checksum_request(address, count), {kind});
}

#endif
