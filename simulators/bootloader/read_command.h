// What the bootloader answers to a read request, free of state and faults: which words a
// request may see, the reply that carries them or refuses them, and the two check bytes that
// end every reply.
//
// On the whole chip (the default) program memory 0x0000 up to PROGRAM_END and the data EEPROM
// up to EEPROM_END are readable. With a firmware's map, what that firmware reads: 0x0000-0x0003
// from the reset slot, the rest of program memory up to the bootloader's region, and the part's
// EEPROM; the words the firmware cannot see or refuses are those of firmware_map.h. Either way a
// request wholly within the ID locations and the configuration word is REPLY_UNREADABLE, a count
// of 0 or above READ_MAX_WORDS is REFUSE_COUNT, and any other request whose first or last word
// is not readable is REFUSE_ADDRESS. A word never written reads as erased: 3FFF, or 00 FF in
// EEPROM, and so do the firmware's two marker bytes, whatever they hold. Reading changes nothing.
#ifndef HEXPUSH_SIMULATORS_BOOTLOADER_READ_COMMAND_H
#define HEXPUSH_SIMULATORS_BOOTLOADER_READ_COMMAND_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulators/bootloader/firmware_map.h"
#include "simulators/bootloader/memory.h"

namespace target {

// The request's three bytes after CMD_READ, as received.
struct read_request {
    std::uint8_t address_high;
    std::uint8_t address_low;
    std::uint8_t count;

    std::uint32_t first() const { return (std::uint32_t{address_high} << 8) | address_low; }
};

struct read_answer {
    std::uint8_t kind;               // REPLY_WORDS, REPLY_UNREADABLE, REFUSE_COUNT, REFUSE_ADDRESS
    std::vector<std::uint8_t> data;  // with REPLY_WORDS: the words in order, high byte first
    std::string event;               // a log line for a refusal or E6; empty for the words
};

// Where the word at word_address is read from under map; nothing when it is not readable.
std::optional<std::uint32_t> read_source(const memory_map& map, std::uint32_t word_address);

// What a read gives for the word at source, a place that read_source names.
std::uint16_t read_value(const memory_contents& memory, const memory_map& map,
                         std::uint32_t source);

read_answer answer_read(const memory_contents& memory, const memory_map& map,
                        const read_request& request);

// S1 and S2 over the request's three bytes, then the kind, then the data: each starts at 0, and
// for each byte S1 += byte, then S2 += S1, modulo 256.
std::array<std::uint8_t, 2> read_check(const read_request& request, std::uint8_t kind,
                                       const std::vector<std::uint8_t>& data);

}  // namespace target

#endif
