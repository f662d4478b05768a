// Fuzzing --skip-unchanged: the input makes an image (ranges of program memory, the EEPROM and
// the configuration word, overlapping ranges and repeated addresses among them), a chip that
// holds it but for some edited words, and a bootloader model that may lack a command or damage
// some checksum replies. Whatever they are, after the write phase the chip holds every word of
// the image as its last row gives it: no changed word is left unsent.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <map>

#include "driver/changed_download.h"
#include "image/word_image.h"
#include "serial/byte_io.h"
#include "serial/port.h"
#include "tests/support/checksum_peer.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"

namespace {

struct input {
    const uint8_t* data;
    size_t size;
    size_t next = 0;

    uint8_t byte() { return next < size ? data[next++] : 0; }
    uint16_t pair() { return static_cast<uint16_t>(byte() << 8 | byte()); }
};

// A range that the part takes: program memory below 0x1E00, the EEPROM below its marker, or the
// configuration word.
void add_range(input& in) {
    const uint8_t kind = in.byte() % 4;
    uint16_t first, room;
    if (kind == 0) {
        first = static_cast<uint16_t>(0x2100 + in.byte() % 0xFE);
        room = static_cast<uint16_t>(0x21FE - first);
    } else if (kind == 1) {
        first = 0x2007;
        room = 1;
    } else {
        first = static_cast<uint16_t>(in.pair() % 0x1E00);
        room = static_cast<uint16_t>(0x1E00 - first);
    }
    uint16_t count = static_cast<uint16_t>(1 + in.pair() % 700);
    if (count > room)
        count = room;
    const uint8_t seed = in.byte();
    for (uint16_t i = 0; i < count && word_count < MAX_WORDS; i++) {
        const uint16_t a = static_cast<uint16_t>(first + i);
        const uint16_t w = static_cast<uint16_t>((a * 2654435761u + seed) >> 7);
        word_image[word_count++] = {a, static_cast<uint8_t>((w >> 8) & 0x3F),
                                    static_cast<uint8_t>(w)};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    reset_program_state();
    input in{data, size};
    const uint8_t flags = in.byte();
    checksum_peer peer;
    peer.has_identity = (flags & 0x07) != 0;
    peer.has_checksum = (flags & 0x18) != 0;
    peer.has_read = (flags & 0x20) != 0;
    peer.damaged_checksums = (flags & 0xC0) == 0xC0 ? in.byte() % 8 : 0;
    const uint8_t ranges = static_cast<uint8_t>(1 + in.byte() % 4);
    for (uint8_t r = 0; r < ranges; r++)
        add_range(in);

    // The chip holds the image (the last row of an address winning), then the edits.
    std::map<uint16_t, uint16_t> wanted;
    for (uint16_t row = 0; row < word_count; row++) {
        const word_record& w = word_image[row];
        if (w.word_address == 0x2007)
            continue;  // not written by any bootloader
        wanted[w.word_address] =
            w.word_address >= 0x2100 ? w.low : static_cast<uint16_t>((w.high & 0x3F) << 8 | w.low);
    }
    peer.memory = wanted;
    while (in.next + 3 <= in.size && word_count > 0) {
        const uint16_t row = static_cast<uint16_t>(in.pair() % word_count);
        const uint8_t flip = in.byte();
        const uint16_t a = word_image[row].word_address;
        if (a == 0x2007)
            continue;
        peer.memory[a] =
            static_cast<uint16_t>((peer.held(a) ^ (flip | 1)) & (a >= 0x2100 ? 0x00FF : 0x3FFF));
    }

    port_open("com1", 9600);
    flush_receive();
    peer.attach();
    try {
        write_changed_runs();
    } catch (const machine_double::program_exit&) {
        abort();  // the image fits and the model answers: nothing may end the run
    }
    for (const auto& [address, word] : wanted) {
        if (peer.held(address) != word)
            abort();
    }
    return 0;
}
