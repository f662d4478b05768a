// What the firmware answers to the checksum command, free of state: a sum over a range of words
// and the check bytes that a read of the range would end with, so that a host can tell whether
// the chip holds what it means to write without reading it all. Under a firmware's map only; the
// whole chip has no such command.
//
// The request, after E5: the first word's address (two bytes, high first) and N, one byte, the
// number of words: 1 to 255, and 0 for 256, so that every N is a range (a host asks one checksum
// per run of up to 256 words). The reply is a read's with the words left out and a sum in their
// place: REPLY_CHECKSUM, B (two bytes, high first), S1 and S2. Over the range's words in address
// order, each as the 16-bit value that a read gives for it (read_command.h: 0x0000-0x0003 from
// the reset slot, EEPROM bytes as 00XX, the marker's bytes as 00FF), A and B from 0: A = A + w,
// then B = B + A, modulo 65536; only B is sent. S1 and S2 (check_sums.h) run over the request's
// three bytes, REPLY_CHECKSUM, each word's two bytes (high first) as a read would send them,
// though they are not sent, and then B's two bytes. So any single changed word changes S1 or S2,
// and B, which weighs each word by its distance from the range's end, changes when words trade
// places or two change against each other. Refused, with the refusal
// byte and then S1 S2 over the request and it, as a read is: REPLY_UNREADABLE when the first and
// the last word both lie among the ID words and the configuration word, REFUSE_ADDRESS when they
// are not both in program memory below the region nor both in the part's data EEPROM. Nothing
// changes.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_CHECKSUM_COMMAND_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_CHECKSUM_COMMAND_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "simulators/bootloader/firmware_map.h"
#include "simulators/bootloader/memory.h"

namespace target {

constexpr std::size_t CHECKSUM_REQUEST_BYTES = 3;

// The request's three bytes after CMD_CHECKSUM, as received.
struct checksum_request {
    std::array<std::uint8_t, CHECKSUM_REQUEST_BYTES> bytes;

    std::uint32_t first() const { return (std::uint32_t{bytes[0]} << 8) | bytes[1]; }
    std::uint8_t count_byte() const { return bytes[2]; }
    std::uint32_t count() const { return bytes[2] == 0 ? 256 : bytes[2]; }
};

struct checksum_answer {
    std::vector<std::uint8_t> bytes;  // the whole reply, S1 and S2 included
    bool refused;                     // it opens with a refusal byte
    std::string event;                // a log line for a refusal; empty for the sum
};

checksum_answer answer_checksum(const memory_contents& memory, const memory_map& map,
                                const checksum_request& request);

}  // namespace target

#endif
