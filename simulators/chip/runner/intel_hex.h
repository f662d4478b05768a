// Intel HEX files as words: byte address = word address * 2, low byte first, with the upper
// address of type-4 records (INHX32) and without (INHX8M).
#ifndef HEXPUSH_SIMULATORS_CHIP_RUNNER_INTEL_HEX_H
#define HEXPUSH_SIMULATORS_CHIP_RUNNER_INTEL_HEX_H

#include <stdint.h>

#include <map>
#include <string>

namespace chip {

using word_map = std::map<uint32_t, uint16_t>;

// The words of the file at path; false with a message in error when it cannot be read or a
// record is wrong.
bool read_hex_words(const std::string& path, word_map& words, std::string& error);
// words as Intel HEX text: data records of up to 16 bytes, then the end record; INHX32 (a
// type-4 record of upper address 0 first) when upper_address, else INHX8M.
std::string hex_text_of(const word_map& words, bool upper_address = true);

}  // namespace chip

#endif
