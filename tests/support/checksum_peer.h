// A model of our firmware on the machine double's line, for the host's side of --skip-unchanged:
// it holds a chip's memory, answers the search, the identity, the checksum and the read command,
// takes frames into its memory and answers the start command, each reply a tick after the
// request's last byte. It keeps what it was sent (each frame's first address and words, each
// checksum's range), and can be told to lack a command or to damage replies. It works out its
// replies from its memory by the protocol's rules (docs/protocol.md), on its own, not with the
// program's code.
#ifndef HEXPUSH_TESTS_SUPPORT_CHECKSUM_PEER_H
#define HEXPUSH_TESTS_SUPPORT_CHECKSUM_PEER_H

#include <stdint.h>

#include <map>
#include <utility>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/machine_double.h"

struct checksum_peer {
    // What the chip holds: program words (14 bits) below 0x2000, EEPROM bytes at 0x2100 and up;
    // absent is erased (3FFF, FF).
    std::map<uint16_t, uint16_t> memory;
    uint16_t program_words = 0x2000;
    uint16_t region_first = 0x1E00;
    uint16_t eeprom_bytes = 0x100;
    uint8_t marker_bytes = 2;
    bool has_identity = true;
    bool has_checksum = true;
    bool has_read = true;
    int syncs_answered = 1000;   // the calls it answers; later ones it ignores
    int damaged_identities = 0;  // the next this many identity replies have a wrong check
    int damaged_checksums = 0;   // the next this many checksum replies have a bit of B flipped
    // A frame's words are not written (the chip keeps the old ones), to play a chip whose writes
    // fail unseen.
    bool writes_lost = false;

    std::vector<std::pair<uint16_t, uint16_t>> frames;     // first address, words
    std::vector<std::pair<uint16_t, uint16_t>> checksums;  // first address, words
    std::vector<std::pair<uint16_t, uint8_t>> reads;       // first address, words
    int identities = 0;
    int syncs = 0;
    int runs = 0;

    void attach() {
        machine_double::machine().on_send = [this](uint8_t b) { take(b); };
    }

    uint16_t held(uint16_t address) const {
        auto it = memory.find(address);
        if (it != memory.end())
            return it->second;
        return address >= 0x2100 ? 0x00FF : 0x3FFF;
    }

  private:
    bytes request_;

    static void add(uint8_t& s1, uint8_t& s2, uint8_t b) {
        s1 = static_cast<uint8_t>(s1 + b);
        s2 = static_cast<uint8_t>(s2 + s1);
    }

    static void reply(bytes out) {
        for (uint8_t b : out)
            machine_double::receive_at(machine_double::machine().tick + 1, b);
    }

    // out with S1 and S2 over checked and then out.
    static bytes with_check(const bytes& checked, bytes out) {
        uint8_t s1 = 0, s2 = 0;
        for (uint8_t b : checked)
            add(s1, s2, b);
        for (uint8_t b : out)
            add(s1, s2, b);
        out.push_back(s1);
        out.push_back(s2);
        return out;
    }

    bool summed(uint32_t a) const {
        return a < region_first || (a >= 0x2100 && a < 0x2100u + eeprom_bytes);
    }

    // The value that a read and a checksum give: the marker's bytes as FF.
    uint16_t read_value(uint16_t a) const {
        if (a >= 0x2100 + eeprom_bytes - marker_bytes && a >= 0x2100)
            return 0x00FF;
        return held(a);
    }

    void take(uint8_t b) {
        if (request_.empty()) {
            switch (b) {
                case 0xEA:
                    if (syncs++ < syncs_answered)
                        reply({0xEB});
                    return;
                case 0xE1:
                    if (has_identity)
                        answer_identity();
                    return;
                case 0xED:
                    runs++;
                    reply({0xE4});
                    return;
                case 0xE3:
                case 0xE9:
                    request_.push_back(b);
                    return;
                case 0xE5:
                    if (has_checksum)
                        request_.push_back(b);
                    return;
                default:
                    return;
            }
        }
        request_.push_back(b);
        const uint8_t kind = request_[0];
        if (kind == 0xE3 && request_.size() >= 5 && request_.size() == 5u + request_[3])
            take_frame();
        else if (kind == 0xE9 && request_.size() == 4)
            answer_read();
        else if (kind == 0xE5 && request_.size() == 4)
            answer_checksum();
    }

    void answer_identity() {
        identities++;
        bytes out = {0xE0,
                     0x00,
                     0x01,
                     static_cast<uint8_t>(program_words >> 8),
                     static_cast<uint8_t>(program_words),
                     static_cast<uint8_t>(region_first >> 8),
                     static_cast<uint8_t>(region_first),
                     static_cast<uint8_t>(eeprom_bytes >> 8),
                     static_cast<uint8_t>(eeprom_bytes),
                     marker_bytes,
                     static_cast<uint8_t>((has_read ? 1 : 0) | (has_checksum ? 2 : 0))};
        out = with_check({}, out);
        if (damaged_identities > 0) {
            damaged_identities--;
            out.back() ^= 0x01;
        }
        reply(out);
    }

    void take_frame() {
        const uint16_t first = static_cast<uint16_t>(request_[1] << 8 | request_[2]);
        const uint16_t words = request_[3] / 2;
        frames.push_back({first, words});
        if (!writes_lost) {
            for (uint16_t i = 0; i < words; i++) {
                const uint16_t a = static_cast<uint16_t>(first + i);
                const uint16_t w =
                    static_cast<uint16_t>(request_[5 + 2 * i] << 8 | request_[6 + 2 * i]);
                if (a < 0x2000)
                    memory[a] = w & 0x3FFF;
                else if (a >= 0x2100)
                    memory[a] = w & 0x00FF;
            }
        }
        request_.clear();
        reply({0xE7, 0xE4});
    }

    void answer_read() {
        const uint16_t first = static_cast<uint16_t>(request_[1] << 8 | request_[2]);
        const uint8_t count = request_[3];
        const bytes checked(request_.begin() + 1, request_.end());
        request_.clear();
        if (!has_read)
            return;
        reads.push_back({first, count});
        bytes out = {0xE8};
        for (uint16_t i = 0; i < count; i++) {
            const uint16_t w = read_value(static_cast<uint16_t>(first + i));
            out.push_back(static_cast<uint8_t>(w >> 8));
            out.push_back(static_cast<uint8_t>(w));
        }
        reply(with_check(checked, out));
    }

    // The checksum: one count byte (0 for 256 words); the reply EC and B (A = A + w, B = B + A),
    // with the check bytes running over the words' bytes that a read would send, then B.
    void answer_checksum() {
        const uint32_t first = static_cast<uint32_t>(request_[1] << 8 | request_[2]);
        const uint32_t count = request_[3] == 0 ? 256u : request_[3];
        const bytes checked(request_.begin() + 1, request_.end());
        request_.clear();
        checksums.push_back({static_cast<uint16_t>(first), static_cast<uint16_t>(count)});
        const uint32_t last = first + count - 1;
        if (first >= 0x2000 && last <= 0x2007) {
            reply(with_check(checked, {0xE6}));
            return;
        }
        const bool program = first < region_first && last < region_first;
        const bool eeprom = first >= 0x2100 && summed(first) && summed(last) && last >= 0x2100;
        if (!program && !eeprom) {
            reply(with_check(checked, {0xF3}));
            return;
        }
        uint16_t a = 0, b = 0;
        bytes walked = checked;
        walked.push_back(0xEC);
        for (uint32_t at = first; at <= last; at++) {
            const uint16_t w = read_value(static_cast<uint16_t>(at));
            a = static_cast<uint16_t>(a + w);
            b = static_cast<uint16_t>(b + a);
            walked.push_back(static_cast<uint8_t>(w >> 8));
            walked.push_back(static_cast<uint8_t>(w));
        }
        walked.push_back(static_cast<uint8_t>(b >> 8));
        walked.push_back(static_cast<uint8_t>(b));
        const bytes check = with_check(walked, {});
        bytes out = {0xEC, static_cast<uint8_t>(b >> 8), static_cast<uint8_t>(b), check[0],
                     check[1]};
        if (damaged_checksums > 0) {
            damaged_checksums--;
            out[2] ^= 0x01;
        }
        reply(out);
    }
};

#endif
