// Fuzzing the download phases with arbitrary replies from the line. The first input byte picks
// the diagnostic level and the image; every further byte arrives on the line, one per wait.
// Whatever the replies, the run either completes exactly when each reply was the expected one,
// or ends with status 1 with the port put back and nothing sent after the wrong reply.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "driver/settings.h"
#include "image/word_image.h"
#include "protocol/codes.h"
#include "protocol/phases.h"
#include "serial/byte_io.h"
#include "serial/port.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"

namespace {

struct input_exhausted {};

void make_image(uint8_t choice) {
    static const uint16_t layouts[][4] = {
        // start address, word count, second start, second count
        {0x0000, 18, 0x0107, 1},
        {0x0005, 32, 0x0005, 2},
        {0x1FF0, 20, 0x2007, 1},
        {0x0000, 0, 0, 0},
    };
    const uint16_t* l = layouts[choice % 4];
    word_count = 0;
    for (int part = 0; part < 2; part++) {
        for (uint16_t i = 0; i < l[part * 2 + 1]; i++) {
            word_record& w = word_image[word_count++];
            w.word_address = static_cast<uint16_t>(l[part * 2] + i);
            w.high = static_cast<uint8_t>((i * 7) & 0x3F);
            w.low = static_cast<uint8_t>(i * 13);
        }
    }
}

// The bytes that a download of the image puts on the line after the search, worked out
// independently of the program's own block forming.
std::vector<uint8_t> expected_frames(uint16_t rows) {
    std::vector<uint8_t> out;
    for (uint16_t first = 0; first < rows;) {
        uint16_t end = first + 1;
        while (end < rows && end - first < 16 &&
               word_image[end].word_address == word_image[end - 1].word_address + 1) {
            end++;
        }
        std::vector<uint8_t> data;
        uint8_t sum = 0;
        for (uint16_t i = first; i < end; i++) {
            data.push_back(word_image[i].high);
            data.push_back(word_image[i].low);
            sum = static_cast<uint8_t>(sum + word_image[i].high + word_image[i].low);
        }
        uint16_t address = word_image[first].word_address;
        out.insert(out.end(),
                   {CMD_WRITE, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address),
                    static_cast<uint8_t>(data.size()), sum});
        out.insert(out.end(), data.begin(), data.end());
        first = end;
    }
    out.push_back(CMD_RUN);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    reset_program_state();
    set_diagnostic_level(static_cast<int16_t>(data[0] % 3));
    make_image(static_cast<uint8_t>(data[0] / 3));
    const uint16_t rows = word_count;

    size_t next = 1;
    machine_double::machine().on_wait = [&] {
        if (next == size)
            throw input_exhausted{};
        machine_double::receive({data[next++]});
    };

    int status = -1;
    try {
        port_open("com1", 9600);
        flush_receive();
        find_bootloader();
        write_image();
        activate_program();
        port_close();
        status = 0;
    } catch (const machine_double::program_exit& e) {
        status = e.status;
    } catch (const input_exhausted&) {
        return 0;  // the bootloader fell silent: the program would go on waiting
    }
    machine_double::state& m = machine_double::machine();
    if (status != 0 && status != 1)
        abort();
    // After the syncs of the search, the frames and the run command in order; a run that ends
    // early has sent only a beginning of them, and a complete one all of them.
    std::vector<uint8_t> want = expected_frames(rows);
    size_t syncs = 0;
    while (syncs < m.sent.size() && m.sent[syncs] == CMD_SYNC)
        syncs++;
    std::vector<uint8_t> after_search(m.sent.begin() + syncs, m.sent.end());
    if (after_search.size() > want.size())
        abort();
    if (!std::equal(after_search.begin(), after_search.end(), want.begin()))
        abort();
    if (status == 0 && after_search.size() != want.size())
        abort();
    if (port_is_open)
        abort();
    if (m.ier[0] != 0 || m.mcr[0] != 0 || !(m.pic_mask & 0x10))
        abort();
    if (m.vectors[0x0C] != machine_double::bios_vector(0x0C))
        abort();
    return 0;
}
