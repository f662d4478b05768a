// The checksum command's answer, from memory as a read sees it.
#include "simulators/bootloader/checksum_command.h"

#include "simulators/bootloader/check_sums.h"
#include "simulators/bootloader/codes.h"
#include "simulators/bootloader/read_command.h"
#include "simulators/bootloader/text.h"

namespace target {

namespace {

bool in_program(const memory_map& map, std::uint32_t word_address) {
    return word_address < map.boot_start();
}

bool in_eeprom(const memory_map& map, std::uint32_t word_address) {
    return word_address >= EEPROM_BASE && word_address < EEPROM_BASE + map.part->eeprom_bytes;
}

checksum_answer with_check(const checksum_request& request, std::vector<std::uint8_t> reply,
                           bool refused, std::string event) {
    check_sums check;
    check.add(std::vector<std::uint8_t>(request.bytes.begin(), request.bytes.end()));
    check.add(reply);
    for (std::uint8_t b : check.bytes())
        reply.push_back(b);
    return {std::move(reply), refused, std::move(event)};
}

}  // namespace

checksum_answer answer_checksum(const memory_contents& memory, const memory_map& map,
                                const checksum_request& request) {
    const std::uint32_t first = request.first();
    const std::uint32_t count = request.count();
    if (count == 0 || first + count - 1 > 0xFFFF)
        return with_check(request, {REFUSE_COUNT}, true, "refuse count");
    const std::uint32_t last = first + count - 1;
    if (!(in_program(map, first) && in_program(map, last)) &&
        !(in_eeprom(map, first) && in_eeprom(map, last))) {
        const std::uint32_t outside =
            in_program(map, first) || in_eeprom(map, first) ? last : first;
        return with_check(request, {REFUSE_ADDRESS}, true, "refuse address " + hex(outside, 4));
    }
    std::uint16_t a = 0, b = 0;
    for (std::uint32_t at = first; at <= last; ++at) {
        a = static_cast<std::uint16_t>(a + read_value(memory, map, *read_source(map, at)));
        b = static_cast<std::uint16_t>(b + a);
    }
    return with_check(
        request,
        {REPLY_CHECKSUM, static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a & 0xFF),
         static_cast<std::uint8_t>(b >> 8), static_cast<std::uint8_t>(b & 0xFF)},
        false, "");
}

}  // namespace target
