// The identity command's reply, from the part's figures.
#include "simulators/bootloader/identity_command.h"

#include "simulators/bootloader/check_sums.h"
#include "simulators/bootloader/codes.h"

namespace target {

namespace {

void add_pair(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace

std::vector<std::uint8_t> identity_reply(const memory_map& map, bool reads) {
    std::vector<std::uint8_t> bytes = {REPLY_IDENTITY};
    add_pair(bytes, IDENTITY_VERSION);
    add_pair(bytes, map.part->flash_words);
    add_pair(bytes, map.boot_start());
    add_pair(bytes, map.part->eeprom_bytes);
    bytes.push_back(MARKER_EEPROM_BYTES);
    bytes.push_back(static_cast<std::uint8_t>((reads ? IDENTITY_READS : 0) | IDENTITY_CHECKSUMS));
    check_sums check;
    check.add(bytes);
    for (std::uint8_t b : check.bytes())
        bytes.push_back(b);
    return bytes;
}

}  // namespace target
