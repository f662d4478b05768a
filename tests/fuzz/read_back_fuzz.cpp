// Fuzzing the read-back phases (--verify's and --read's) with arbitrary replies from the line.
// The first input byte picks the phase, the image and the diagnostic level; every further byte
// arrives on the line, one per wait, so the line never falls quiet and only replies that are
// taken end a read. The properties: a verify passes exactly when every reply was the intact one
// for a chip that holds the image, and fails with status 1 otherwise; a whole-chip read that
// succeeds has asked for each memory in order up to an intact refusal or the range's end, and
// handed on exactly the words that are not erased of replies whose check was intact.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <map>
#include <utility>
#include <vector>

#include "driver/settings.h"
#include "image/word_image.h"
#include "protocol/chip_reading.h"
#include "protocol/codes.h"
#include "protocol/verify.h"
#include "serial/byte_io.h"
#include "serial/port.h"
#include "tests/support/machine_double.h"
#include "tests/support/program_state.h"

namespace {

struct input_exhausted {};

void make_image(uint8_t choice) {
    static const uint16_t layouts[][4] = {
        // start address, word count, second start, second count
        {0x0000, 3, 0x2100, 2},
        {0x0005, 18, 0x0005, 2},  // the second run sends two words again
        {0x1FFE, 2, 0x2007, 1},
        {0x2000, 8, 0x2101, 1},
    };
    const uint16_t* l = layouts[choice % 4];
    word_count = 0;
    for (int part = 0; part < 2; part++) {
        for (uint16_t i = 0; i < l[part * 2 + 1]; i++) {
            word_record& w = word_image[word_count++];
            w.word_address = static_cast<uint16_t>(l[part * 2] + i);
            w.high = static_cast<uint8_t>((i * 7 + part) & 0x3F);
            w.low = static_cast<uint8_t>(i * 13 + part);
        }
    }
}

// What a chip that took the image holds at address, worked out on its own: the last word sent
// there, 14 bits of it in program memory, its low byte in the EEPROM; erased where none came.
uint16_t held(uint16_t address) {
    uint16_t value = address >= EEPROM_FIRST ? 0x00FF : 0x3FFF;
    for (uint16_t row = 0; row < word_count; row++) {
        const word_record& w = word_image[row];
        if (w.word_address == address)
            value = address >= EEPROM_FIRST ? w.low
                                            : static_cast<uint16_t>((w.high & 0x3F) << 8 | w.low);
    }
    return value;
}

struct request {
    uint16_t address;
    uint8_t count;
};

// The read requests among the bytes sent (each CMD_READ and the three bytes after it); frames
// and syncs are not sent by these phases.
std::vector<request> requests_sent(const std::vector<uint8_t>& sent) {
    std::vector<request> out;
    for (size_t i = 0; i + 3 < sent.size(); i += 4) {
        if (sent[i] != CMD_READ)
            abort();
        out.push_back({static_cast<uint16_t>(sent[i + 1] << 8 | sent[i + 2]), sent[i + 3]});
    }
    if (sent.size() % 4 != 0)
        abort();
    return out;
}

// The reply's check bytes over a request and the reply's bytes before them.
std::pair<uint8_t, uint8_t> check_of(const request& r, const std::vector<uint8_t>& reply) {
    uint8_t s1 = 0, s2 = 0;
    std::vector<uint8_t> covered = {static_cast<uint8_t>(r.address >> 8),
                                    static_cast<uint8_t>(r.address), r.count};
    covered.insert(covered.end(), reply.begin(), reply.end());
    for (uint8_t b : covered) {
        s1 = static_cast<uint8_t>(s1 + b);
        s2 = static_cast<uint8_t>(s2 + s1);
    }
    return {s1, s2};
}

std::vector<uint8_t> intact_words_reply(const request& r) {
    std::vector<uint8_t> reply = {REPLY_WORDS};
    for (uint16_t a = r.address; a < r.address + r.count; a++) {
        reply.push_back(static_cast<uint8_t>(held(a) >> 8));
        reply.push_back(static_cast<uint8_t>(held(a)));
    }
    auto [s1, s2] = check_of(r, reply);
    reply.push_back(s1);
    reply.push_back(s2);
    return reply;
}

std::vector<std::pair<uint16_t, uint16_t>> sunk;

void sink(uint16_t address, uint8_t high, uint8_t low) {
    sunk.push_back({address, static_cast<uint16_t>(high << 8 | low)});
}

// The replies consumed for requests, parsed by their kinds; aborts when one of them was not
// intact or a word handed on is not what its reply held.
void check_whole_chip_read(const std::vector<request>& requests, const uint8_t* data,
                           size_t consumed) {
    size_t at = 1;
    std::vector<std::pair<uint16_t, uint16_t>> kept;
    uint16_t next_address = 0x0000;
    bool in_eeprom = false;
    for (size_t n = 0; n < requests.size(); n++) {
        const request& r = requests[n];
        if (n > 0) {  // after the first request of the run: aligned requests, in order
            if (r.count != READ_MAX_WORDS || r.address != next_address)
                abort();
        }
        if (at >= consumed)
            abort();
        std::vector<uint8_t> reply = {data[at++]};
        if (reply[0] == REPLY_WORDS) {
            for (int i = 0; i < 2 * r.count; i++)
                reply.push_back(data[at++]);
        }
        auto [s1, s2] = check_of(r, reply);
        if (data[at] != s1 || data[at + 1] != s2)
            abort();
        at += 2;
        if (n == 0)
            continue;
        const bool ended = reply[0] == REFUSE_READ_ADDRESS;
        if (!ended && reply[0] != REPLY_WORDS)
            abort();
        for (int i = 0; !ended && i < r.count; i++) {
            const uint16_t word = static_cast<uint16_t>(reply[1 + 2 * i] << 8 | reply[2 + 2 * i]);
            const bool erased = in_eeprom ? (word & 0xFF) == 0xFF : word == 0x3FFF;
            if (!erased)
                kept.push_back({static_cast<uint16_t>(r.address + i),
                                in_eeprom ? static_cast<uint16_t>(word & 0xFF) : word});
        }
        next_address = static_cast<uint16_t>(r.address + READ_MAX_WORDS);
        if (!in_eeprom && (ended || next_address == PROGRAM_WORDS_END)) {
            in_eeprom = true;
            next_address = EEPROM_FIRST;
        } else if (in_eeprom && (ended || next_address == EEPROM_END)) {
            next_address = 0;  // no request may follow
        }
    }
    if (!in_eeprom || next_address != 0 || at != consumed || kept != sunk)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    reset_program_state();
    const bool verify = (data[0] & 1) == 0;
    set_diagnostic_level(static_cast<int16_t>((data[0] >> 1) % 3));
    make_image(static_cast<uint8_t>(data[0] >> 3));
    sunk.clear();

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
        machine_double::machine().sent.clear();
        if (verify) {
            verify_image();
            status = 0;
        } else {
            chip_contents contents;
            status = read_chip(sink, &contents, nullptr) ? 0 : 1;
        }
    } catch (const machine_double::program_exit& e) {
        status = e.status;
    } catch (const input_exhausted&) {
        return 0;  // the line never fell quiet: the program would go on reading
    }
    if (status != 0 && status != 1)
        abort();
    const std::vector<request> requests = requests_sent(machine_double::machine().sent);
    // The bytes taken off the line, data[1] up to data[consumed]: every one delivered, less any
    // still on the line or in the ring.
    const size_t waiting =
        machine_double::machine().line.size() + static_cast<uint8_t>(ring_write - ring_read);
    const size_t consumed = next - waiting;
    if (verify) {
        std::vector<uint8_t> intact;
        for (const request& r : requests) {
            const std::vector<uint8_t> reply = intact_words_reply(r);
            intact.insert(intact.end(), reply.begin(), reply.end());
        }
        const bool all_intact =
            consumed - 1 == intact.size() && std::equal(intact.begin(), intact.end(), data + 1);
        if ((status == 0) != all_intact)
            abort();
    } else if (status == 0) {
        check_whole_chip_read(requests, data, consumed);
    }
    return 0;
}
