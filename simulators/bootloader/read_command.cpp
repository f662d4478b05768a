// The read command's answer, from memory as the chip holds it.
#include "simulators/bootloader/read_command.h"

#include "simulators/bootloader/check_sums.h"
#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/text.h"

namespace target {

namespace {

bool within_id_and_config(std::uint32_t first, std::uint32_t last) {
    return first >= ID_BASE && last <= CONFIG_ADDRESS;
}

}  // namespace

std::optional<std::uint32_t> read_source(const memory_map& map, std::uint32_t word_address) {
    if (!map.firmware()) {
        if (word_address < PROGRAM_END ||
            (word_address >= EEPROM_BASE && word_address < EEPROM_END))
            return word_address;
        return std::nullopt;
    }
    if (word_address < RESET_WORDS)
        return map.reset_slot() + word_address;
    if (word_address < map.boot_start())
        return word_address;
    if (word_address >= EEPROM_BASE && word_address < EEPROM_BASE + map.part->eeprom_bytes)
        return word_address;
    return std::nullopt;
}

read_answer answer_read(const memory_contents& memory, const memory_map& map,
                        const read_request& request) {
    if (request.count == 0 || request.count > READ_MAX_WORDS)
        return {REFUSE_COUNT, {}, "refuse count"};
    const std::uint32_t first = request.first();
    const std::uint32_t last = first + request.count - 1;
    if (within_id_and_config(first, last))
        return {REPLY_UNREADABLE, {}, "unreadable"};
    // As for frames, the first and the last word decide: between two readable ones there is no
    // gap as short as a request.
    for (const std::uint32_t end : {first, last}) {
        if (!read_source(map, end))
            return {REFUSE_ADDRESS, {}, "refuse address " + hex(end, 4)};
    }
    read_answer answer{REPLY_WORDS, {}, ""};
    for (std::uint32_t a = first; a <= last; ++a) {
        const std::uint16_t word = read_value(memory, map, *read_source(map, a));
        answer.data.push_back(static_cast<std::uint8_t>(word >> 8));
        answer.data.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    return answer;
}

std::uint16_t read_value(const memory_contents& memory, const memory_map& map,
                         std::uint32_t source) {
    return map.marker_byte(source) ? erased_value(source) : memory.read(source);
}

std::array<std::uint8_t, 2> read_check(const read_request& request, std::uint8_t kind,
                                       const std::vector<std::uint8_t>& data) {
    check_sums check;
    check.add({request.address_high, request.address_low, request.count, kind});
    check.add(data);
    return check.bytes();
}

}  // namespace target
