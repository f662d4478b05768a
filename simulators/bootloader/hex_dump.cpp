// The target's dump as Intel HEX (see hex_dump.h).
#include "simulators/bootloader/hex_dump.h"

#include "simulators/common/intel_hex.h"

namespace target {

namespace {

// 16-byte records that start at multiples of 16, as an assembler writes them; a type-4 record
// only for the words that frames can send beyond the first 64K bytes.
hex_layout dump_layout() {
    hex_layout layout;
    layout.aligned = true;
    return layout;
}

word_map words_of(const memory_contents& memory) {
    word_map words;
    for (const auto& [address, cell] : memory.cells())
        words.emplace_hint(words.end(), address, cell.value);
    return words;
}

}  // namespace

std::string hex_dump(const memory_contents& memory) {
    return hex_text_of(words_of(memory), dump_layout());
}

bool write_hex_dump(const std::string& path, const memory_contents& memory) {
    return write_hex_file(path, words_of(memory), dump_layout());
}

}  // namespace target
