// A download played by the test itself on the chip's line, for the sessions that hexpush never
// gives: the words of a program in frames of one aligned group each (a whole group's frame has the
// count 08), the frames picked by their first word, and a frame sent with its replies awaited.
// With it a test can damage a frame, leave out a byte, or stop between two frames.
#ifndef HEXPUSH_TESTS_CHIP_BOARD_RAW_DOWNLOAD_H
#define HEXPUSH_TESTS_CHIP_BOARD_RAW_DOWNLOAD_H

#include <stdint.h>

#include <map>
#include <vector>

#include "firmware/memory_map.inc"
#include "tests/chip/raw_frame.h"
#include "tests/support/chip_process.h"
#include "tests/support/hex_file.h"

// The frame's two replies when its words are taken: data accepted, words written.
constexpr uint8_t DATA_OK = 0xE7, DONE = 0xE4;
// Far longer than the chip takes to answer: the limit only keeps a chip that never answers from
// hanging a test.
constexpr double RAW_REPLY_SECONDS = 10.0;

// The frames of words, keyed by their first word's address: one for each run of words in one
// aligned group of four (the configuration word and the EEPROM bytes too).
inline std::map<uint16_t, std::vector<uint8_t>> group_frames(const word_map& words) {
    std::map<uint16_t, std::vector<uint8_t>> frames;
    auto at = words.begin();
    while (at != words.end()) {
        const uint32_t first = at->first;
        std::vector<uint16_t> run;
        uint32_t next = first;
        while (at != words.end() && at->first == next && (next & ~3u) == (first & ~3u)) {
            run.push_back(at->second);
            ++at;
            next++;
        }
        frames[static_cast<uint16_t>(first)] = raw_frame(static_cast<uint16_t>(first), run);
    }
    return frames;
}

// Sends frame and takes its two replies (fewer when the chip stops short).
inline std::vector<uint8_t> send_frame(chip_host& host, const std::vector<uint8_t>& frame) {
    host.send(frame);
    return host.receive(2, RAW_REPLY_SECONDS);
}

#endif
