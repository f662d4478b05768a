// What the firmware answers to the checksum command, free of state: two sums over a range of
// words, so that a host can tell whether the chip holds what it means to write without reading
// it all. Under a firmware's map only; the whole chip has no such command.
//
// The request, after E5: the first word's address and the number of words N, each two bytes,
// high first. Over the range's words in address order, each as the 16-bit value that a read gives
// for it (read_command.h: 0x0000-0x0003 from the reset slot, EEPROM bytes as 00XX, the marker's
// bytes as 00FF), with A and B from 0: A = A + w, then B = B + A, both modulo 65536; so any single
// changed word changes A. The reply: REPLY_CHECKSUM, A and B (two bytes each, high first), then S1
// and S2 over the request's four bytes and the reply's before them (check_sums.h). Refused, with
// the refusal byte and then S1 S2: REFUSE_COUNT when N is 0 or the range runs past FFFF,
// REFUSE_ADDRESS when the first and the last word are not both in program memory below the region
// or both in the part's data EEPROM (the ID and configuration words are refused too). Nothing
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

constexpr std::size_t CHECKSUM_REQUEST_BYTES = 4;

// The request's four bytes after CMD_CHECKSUM, as received.
struct checksum_request {
    std::array<std::uint8_t, CHECKSUM_REQUEST_BYTES> bytes;

    std::uint32_t first() const { return (std::uint32_t{bytes[0]} << 8) | bytes[1]; }
    std::uint32_t count() const { return (std::uint32_t{bytes[2]} << 8) | bytes[3]; }
};

struct checksum_answer {
    std::vector<std::uint8_t> bytes;  // the whole reply, S1 and S2 included
    bool refused;                     // it opens with a refusal byte
    std::string event;                // a log line for a refusal; empty for the sums
};

checksum_answer answer_checksum(const memory_contents& memory, const memory_map& map,
                                const checksum_request& request);

}  // namespace target

#endif
