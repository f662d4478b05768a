// The worked download that both builds' end-to-end tests run: 18 words (0x0-0xF holding 0x3FFF,
// 0x10 holding 0x2810, 0x107 holding 0x3F72) into a bootloader that answers the third sync and
// accepts every block. What goes on the line and what the console shows at each level.
#ifndef HEXPUSH_TESTS_SUPPORT_WORKED_EXAMPLE_H
#define HEXPUSH_TESTS_SUPPORT_WORKED_EXAMPLE_H

#include <stdint.h>

#include <string>
#include <vector>

namespace worked_example {

// Every byte the host sends: three syncs, the three block frames, the run command.
inline std::vector<uint8_t> line_bytes() {
    std::vector<uint8_t> bytes = {0xEA, 0xEA, 0xEA, 0xE3, 0x00, 0x00, 0x20, 0xE0};
    for (int i = 0; i < 16; i++)
        bytes.insert(bytes.end(), {0x3F, 0xFF});
    bytes.insert(bytes.end(), {0xE3, 0x00, 0x10, 0x02, 0x38, 0x28, 0x10});
    bytes.insert(bytes.end(), {0xE3, 0x01, 0x07, 0x02, 0xB1, 0x3F, 0x72, 0xED});
    return bytes;
}

// Standard output after the banner, lines ending in a line feed; port_text is what -P gave.
inline std::string console(int level, const std::string& port_text) {
    if (level == 0) {
        return "Looking for bootloader - ... - OK\n"
               "Writing: ... - OK\n"
               "Activating program... - OK\n";
    }
    if (level == 1) {
        return "COMn = " + port_text + ", SPEED = 9600\n" +
               "Looking for bootloader - ... - OK\n"
               "Writing 0x0 - 0xF (16 words)\n"
               "Writing 0x10 - 0x10 (1 words)\n"
               "Writing 0x107 - 0x107 (1 words)\n"
               " - OK\n"
               "Activating program... - OK\n";
    }
    std::string frames = "[E3] [00] [00] [20] [E0] ";
    for (int i = 0; i < 16; i++)
        frames += "[3F] [FF] ";
    return "{cflush} Looking for bootloader - [EA] {t} .[EA] {t} .[EA] {EB} . - OK\n" + frames +
           "{E7} {E4} [E3] [00] [10] [02] [38] [28] [10] {E7} {E4} " +
           "[E3] [01] [07] [02] [B1] [3F] [72] {E7} {E4}  - OK\n" +
           "Activating program...[ED] {E4}  - OK\n";
}

}  // namespace worked_example

#endif
