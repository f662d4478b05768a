// The proof's two files and what the read command shows of them (see fixture.h).
#include "tests/cut_proof/fixture.h"

#include <set>

#include "firmware/memory_map.inc"

namespace cut_proof {

namespace {

program_file a{'A', 0x41, std::string(HEXPUSH_CUT_PROOF_FIXTURES) + "/fixture-a.hex", {}};
program_file b{'B', 0x42, std::string(HEXPUSH_CUT_PROOF_FIXTURES) + "/fixture-b.hex", {}};
const program_file none{'-', 0, "", {}};

bool readable(uint32_t address) {
    return address < ID_BASE || address >= EEPROM_BASE;
}

}  // namespace

const program_file& file_a() {
    return a;
}

const program_file& file_b() {
    return b;
}

const program_file& no_program() {
    return none;
}

bool load_fixtures(std::string& error) {
    for (program_file* file : {&a, &b}) {
        file->words.clear();
        if (!read_hex_words(file->path, file->words, error))
            return false;
    }
    return true;
}

std::vector<uint32_t> read_addresses() {
    std::set<uint32_t> addresses;
    for (const program_file* file : {&a, &b}) {
        for (const auto& [address, value] : file->words) {
            (void)value;
            if (readable(address))
                addresses.insert(address);
        }
    }
    return {addresses.begin(), addresses.end()};
}

uint16_t read_value(const program_file& file, uint32_t address) {
    const auto word = file.words.find(address);
    if (address >= EEPROM_BASE)
        return word == file.words.end() ? 0x00FF : (word->second & 0xFF);
    return word == file.words.end() ? 0x3FFF : (word->second & 0x3FFF);
}

}  // namespace cut_proof
