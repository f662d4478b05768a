// The worked download that the tests of every level run: 18 words (0x0-0xF holding 0x3FFF, 0x10
// holding 0x2810, 0x107 holding 0x3F72) into a bootloader that answers the third sync and accepts
// every block. The image is the one fact; its HEX file, its block frames, the frames as the
// target logs them, the bytes on the line and the console at each level are built from it.
#ifndef HEXPUSH_TESTS_SUPPORT_WORKED_EXAMPLE_H
#define HEXPUSH_TESTS_SUPPORT_WORKED_EXAMPLE_H

#include <stdint.h>
#include <stdio.h>

#include <map>
#include <string>
#include <vector>

namespace worked_example {

using bytes = std::vector<uint8_t>;

struct word {
    uint16_t address;  // word address
    uint16_t value;
};

// The image in file order: three blocks, ended by the 16-word limit, by a gap and by the end.
inline std::vector<word> image() {
    std::vector<word> words;
    for (uint16_t a = 0; a <= 0xF; a++)
        words.push_back({a, 0x3FFF});
    words.push_back({0x10, 0x2810});
    words.push_back({0x107, 0x3F72});
    return words;
}

// The image by word address, as a chip holds it after the download.
inline std::map<uint32_t, uint16_t> memory() {
    std::map<uint32_t, uint16_t> held;
    for (const word& w : image())
        held[w.address] = w.value;
    return held;
}

// The image cut as the host cuts it: runs of consecutive addresses, at most 16 words each.
inline std::vector<std::vector<word>> blocks() {
    std::vector<std::vector<word>> cut;
    for (const word& w : image()) {
        if (cut.empty() || cut.back().size() == 16 || cut.back().back().address + 1 != w.address)
            cut.emplace_back();
        cut.back().push_back(w);
    }
    return cut;
}

// The HEX file: one data record a block (byte addresses, low byte first), then the end record.
inline std::string hex_text() {
    std::string text;
    char digits[8];
    for (const std::vector<word>& block : blocks()) {
        const unsigned count = 2 * static_cast<unsigned>(block.size());
        const unsigned address = 2u * block.front().address;
        unsigned sum = count + (address >> 8) + (address & 0xFF);
        snprintf(digits, sizeof digits, "%02X%04X", count, address);
        text += ":" + std::string(digits) + "00";
        for (const word& w : block) {
            snprintf(digits, sizeof digits, "%02X%02X", w.value & 0xFF, w.value >> 8);
            text += digits;
            sum += (w.value & 0xFF) + (w.value >> 8);
        }
        snprintf(digits, sizeof digits, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
        text += std::string(digits) + "\n";
    }
    return text + ":00000001FF\n";
}

// The block frames: write command, address high and low, byte count, data sum, data high first.
inline std::vector<bytes> frames() {
    std::vector<bytes> all;
    for (const std::vector<word>& block : blocks()) {
        const uint16_t start = block.front().address;
        bytes frame = {0xE3, static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start & 0xFF),
                       static_cast<uint8_t>(2 * block.size()), 0};
        for (const word& w : block) {
            frame.push_back(static_cast<uint8_t>(w.value >> 8));
            frame.push_back(static_cast<uint8_t>(w.value & 0xFF));
            frame[4] = static_cast<uint8_t>(frame[4] + (w.value >> 8) + (w.value & 0xFF));
        }
        all.push_back(frame);
    }
    return all;
}

// Each frame as hexpush-target's log shows it after "frame ": "0010 02 38 2810".
inline std::vector<std::string> frame_events() {
    std::vector<std::string> events;
    char text[8];
    for (const bytes& f : frames()) {
        snprintf(text, sizeof text, "%02X%02X", f[1], f[2]);
        std::string event = text;
        for (size_t i = 3; i < 5; i++) {
            snprintf(text, sizeof text, " %02X", f[i]);
            event += text;
        }
        for (size_t i = 5; i + 1 < f.size(); i += 2) {
            snprintf(text, sizeof text, " %02X%02X", f[i], f[i + 1]);
            event += text;
        }
        events.push_back(event);
    }
    return events;
}

// Every byte the host sends: three syncs, the block frames, the run command.
inline bytes line_bytes() {
    bytes all = {0xEA, 0xEA, 0xEA};
    for (const bytes& f : frames())
        all.insert(all.end(), f.begin(), f.end());
    all.push_back(0xED);
    return all;
}

// What the search, the write phase and activation print, at a debug level.
inline std::string phases_console(int level) {
    if (level == 0) {
        return "Looking for bootloader - ... - OK\n"
               "Writing: ... - OK\n"
               "Activating program... - OK\n";
    }
    if (level == 1) {
        std::string text = "Looking for bootloader - ... - OK\n";
        char line[64];
        for (const std::vector<word>& block : blocks()) {
            snprintf(line, sizeof line, "Writing 0x%X - 0x%X (%u words)\n", block.front().address,
                     block.back().address, static_cast<unsigned>(block.size()));
            text += line;
        }
        return text + " - OK\nActivating program... - OK\n";
    }
    std::string text = "Looking for bootloader - [EA] {t} .[EA] {t} .[EA] {EB} . - OK\n";
    char item[8];
    for (const bytes& f : frames()) {
        for (uint8_t b : f) {
            snprintf(item, sizeof item, "[%02X] ", b);
            text += item;
        }
        text += "{E7} {E4} ";
    }
    return text + " - OK\nActivating program...[ED] {E4}  - OK\n";
}

// Standard output of the whole run after the banner, lines ending in a line feed; port_text is
// what -P gave. Level 1 shows the settings first; level 2 marks the flush before the search.
inline std::string console(int level, const std::string& port_text) {
    if (level == 1)
        return "COMn = " + port_text + ", SPEED = 9600\n" + phases_console(1);
    if (level == 2)
        return "{cflush} " + phases_console(2);
    return phases_console(0);
}

}  // namespace worked_example

#endif
