// The checksum command's answer, from memory as a read sees it: the read's reply to the range,
// with the words left out and B, the sum of their running sums, put in their place.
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
    const std::uint32_t last = first + request.count() - 1;
    // As the read answers there: the chip cannot see these words, and says so.
    if (first >= ID_BASE && last <= CONFIG_ADDRESS)
        return with_check(request, {REPLY_UNREADABLE}, true, "unreadable");
    if (!(in_program(map, first) && in_program(map, last)) &&
        !(in_eeprom(map, first) && in_eeprom(map, last))) {
        const std::uint32_t outside =
            in_program(map, first) || in_eeprom(map, first) ? last : first;
        return with_check(request, {REFUSE_ADDRESS}, true, "refuse address " + hex(outside, 4));
    }
    // The words' bytes go into S1 and S2 between K and B, as a read would have sent them. A is
    // the running sum of the words, B the sum of A after each: only B is sent.
    std::vector<std::uint8_t> unsent;
    std::uint16_t a = 0, b = 0;
    for (std::uint32_t at = first; at <= last; ++at) {
        const std::uint16_t word = read_value(memory, map, *read_source(map, at));
        a = static_cast<std::uint16_t>(a + word);
        b = static_cast<std::uint16_t>(b + a);
        unsent.push_back(static_cast<std::uint8_t>(word >> 8));
        unsent.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    const std::vector<std::uint8_t> sum = {static_cast<std::uint8_t>(b >> 8),
                                           static_cast<std::uint8_t>(b & 0xFF)};
    check_sums check;
    check.add(std::vector<std::uint8_t>(request.bytes.begin(), request.bytes.end()));
    check.add(REPLY_CHECKSUM);
    check.add(unsent);
    check.add(sum);
    std::vector<std::uint8_t> reply = {REPLY_CHECKSUM, sum[0], sum[1]};
    for (std::uint8_t b : check.bytes())
        reply.push_back(b);
    return {std::move(reply), false, ""};
}

}  // namespace target
