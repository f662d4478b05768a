// The host's verify step before ED (see verify_step.h).
#include "tests/cut_proof/verify_step.h"

#include <stdio.h>

#include <map>
#include <vector>

#include "firmware/memory_map.inc"
#include "tests/cut_proof/chip_memory.h"

namespace cut_proof {

namespace {

// hexpush asks a damaged read 4 times in all before it gives up.
constexpr int READ_TRIES = 4;

bool verified(uint32_t address) {
    return address < ID_BASE || address >= EEPROM_BASE;
}

}  // namespace

verify_outcome verify_step(host_end& host, const program_file& file) {
    verify_outcome outcome;
    std::vector<uint32_t> addresses;
    for (const auto& [address, value] : file.words) {
        (void)value;
        if (verified(address))
            addresses.push_back(address);
    }
    std::map<uint32_t, uint16_t> words;
    std::string error;
    if (!read_memory(host, {0x0000}, words, error, READ_TRIES) ||
        !read_memory(host, addresses, words, error, READ_TRIES)) {
        outcome.text = "verify: " + error;
        return outcome;
    }
    size_t differing = 0;
    std::string first;
    for (const uint32_t address : addresses) {
        const uint16_t expected = read_value(file, address), held = words[address];
        if (held == expected)
            continue;
        if (differing++ == 0) {
            char text[64];
            snprintf(text, sizeof text, "%04X: %04X, %c has %04X", static_cast<unsigned>(address),
                     held, file.name, expected);
            first = text;
        }
    }
    if (differing != 0) {
        outcome.text = "verify: " + first + " (" + std::to_string(differing) + " of " +
                       std::to_string(addresses.size()) + " words differ)";
        return outcome;
    }
    outcome.matches = true;
    outcome.text = "verify: " + std::to_string(addresses.size()) + " words as " +
                   std::string(1, file.name) + " has them";
    return outcome;
}

}  // namespace cut_proof
