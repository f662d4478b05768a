// The read command as the host puts it on the line and the reply the bootloader owes it
// (docs/protocol.md, "Reading back"): the request E9, address high and low, N words; the reply K,
// with K = E8 the words high byte first, then the check bytes S1 S2 over the request's address
// and count, K and the words, worked out here by their definition. For tests that play the host
// themselves, and call the bootloader as a host does after a reset.
#ifndef HEXPUSH_TESTS_CHIP_RAW_READ_H
#define HEXPUSH_TESTS_CHIP_RAW_READ_H

#include <stdint.h>

#include <vector>

#include "firmware/memory_map.inc"
#include "tests/support/chip_process.h"
#include "tests/support/hex_file.h"

// The command, the two K of a read that the bootloader takes, and its refusals: the count, the
// address, a request whose bytes stop (F5 alone, without check bytes).
constexpr uint8_t READ = 0xE9, WORDS = 0xE8, UNREADABLE = 0xE6;
constexpr uint8_t BAD_COUNT = 0xF1, BAD_ADDRESS = 0xF3, CUT_SHORT = 0xF5;

inline std::vector<uint8_t> raw_read(uint16_t address, uint8_t count) {
    return {READ, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF), count};
}

// The reply to raw_read(address, count): K, the words when K is E8, then S1 and S2, each byte b
// of address high, address low, count, K and the words taken as S1 += b, S2 += S1, modulo 256.
inline std::vector<uint8_t> read_reply(uint16_t address, uint8_t count, uint8_t kind,
                                       const std::vector<uint16_t>& words = {}) {
    std::vector<uint8_t> reply = {kind};
    for (const uint16_t w : words) {
        reply.push_back(static_cast<uint8_t>(w >> 8));
        reply.push_back(static_cast<uint8_t>(w & 0xFF));
    }
    uint8_t s1 = 0, s2 = 0;
    std::vector<uint8_t> checked = {static_cast<uint8_t>(address >> 8),
                                    static_cast<uint8_t>(address & 0xFF), count};
    checked.insert(checked.end(), reply.begin(), reply.end());
    for (const uint8_t b : checked) {
        s1 = static_cast<uint8_t>(s1 + b);
        s2 = static_cast<uint8_t>(s2 + s1);
    }
    reply.push_back(s1);
    reply.push_back(s2);
    return reply;
}

// The words from address on that a read returns from a chip holding held (words as a HEX file
// has them, the reset words at 0x0000): blank where held has none (3FFF, or an EEPROM byte FF),
// an EEPROM byte as a word 00 XX.
inline std::vector<uint16_t> read_words(const word_map& held, uint32_t address, unsigned count) {
    std::vector<uint16_t> words;
    for (uint32_t a = address; a < address + count; a++) {
        const auto word = held.find(a);
        if (a >= EEPROM_BASE)
            words.push_back(word == held.end() ? 0x00FF : (word->second & 0xFF));
        else
            words.push_back(word == held.end() ? 0x3FFF : word->second);
    }
    return words;
}

// The whole reply, E8 and the words, to a read of count words from address on a chip that
// holds held.
inline std::vector<uint8_t> words_reply(const word_map& held, uint16_t address, uint8_t count) {
    return read_reply(address, count, WORDS, read_words(held, address, count));
}

// Sends the read and takes as many bytes as its expected reply has, within seconds (fewer when
// the chip stops short).
inline std::vector<uint8_t> ask(chip_host& host, uint16_t address, uint8_t count,
                                size_t reply_bytes, double seconds) {
    host.send(raw_read(address, count));
    return host.receive(reply_bytes, seconds);
}

// Calls the bootloader as a host does while a chip resets: EA, then a short wait for EB, again
// until it comes or tries run out; then the line's stray bytes (an EB to an EA answered late) are
// let pass. True when the bootloader answered.
inline bool bootloader_called(chip_host& host, unsigned tries = 20, double wait = 0.25) {
    for (unsigned i = 0; i < tries; i++) {
        host.send({0xEA});
        if (host.receive(1, wait) == std::vector<uint8_t>{0xEB}) {
            host.drain(wait, 10 * wait);
            return true;
        }
    }
    return false;
}

#endif
