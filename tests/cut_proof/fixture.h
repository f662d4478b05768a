// The two files that the proof downloads (fixture.asm, assembled by the build into
// HEXPUSH_CUT_PROOF_FIXTURES): A, downloaded into a chip that holds only the bootloader, and B,
// which changes a few of A's words and is downloaded over it. Each program sends its identity
// byte on the line from its start on. Also the memory that the bootloader's read command shows
// of either file, or of a chip with no program, over the addresses that the two files use.
#ifndef HEXPUSH_TESTS_CUT_PROOF_FIXTURE_H
#define HEXPUSH_TESTS_CUT_PROOF_FIXTURE_H

#include <stdint.h>

#include <string>
#include <vector>

#include "simulators/common/intel_hex.h"

namespace cut_proof {

// A program, or none: a chip that holds only the bootloader.
struct program_file {
    char name;         // 'A', 'B'; '-' for none
    uint8_t identity;  // the byte it sends once started
    std::string path;  // empty for none
    word_map words;    // as the file holds them
};

const program_file& file_a();
const program_file& file_b();
const program_file& no_program();
// Reads both files; false, with a message in error, when one cannot be read.
bool load_fixtures(std::string& error);

// The word addresses that either file brings and that the read command reaches: program memory
// and data EEPROM (not the ID and configuration words).
std::vector<uint32_t> read_addresses();

// What the read command gives at address for a chip loaded with file: the file's word (an
// EEPROM byte as 00XX), or the erased value (3FFF, 00FF) where the file has none.
uint16_t read_value(const program_file& file, uint32_t address);

}  // namespace cut_proof

#endif
