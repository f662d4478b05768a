// A frame's address byte flipped on the line (see address_flip.h).
#include "tests/cut_proof/address_flip.h"

#include "firmware/memory_map.inc"

namespace cut_proof {

namespace {

// A frame's bytes: E3, the address's high and low bytes, the count of data bytes, the checksum.
constexpr size_t ADDRESS_HIGH = 1, ADDRESS_LOW = 2, COUNT = 3;

}  // namespace

bool flips_frame_address(const proof_case& c) {
    if (c.what.kind != fault_kind::flip)
        return false;
    const turn& t = c.run->stream.turn_at(c.what.at);
    const size_t offset = c.what.at - t.first;
    return t.kind == turn_kind::frame && (offset == ADDRESS_HIGH || offset == ADDRESS_LOW);
}

word_map misplaced_words(const proof_case& c) {
    word_map words;
    if (!flips_frame_address(c))
        return words;
    const turn& t = c.run->stream.turn_at(c.what.at);
    const uint32_t flip = c.what.at - t.first == ADDRESS_HIGH ? FLIP_MASK << 8 : FLIP_MASK;
    const uint32_t misplaced = t.address ^ flip;
    const program_file& file = *c.run->new_program;
    for (uint32_t i = 0; i < t.bytes[COUNT] / 2u; i++) {
        const auto word = file.words.find(t.address + i);
        if (word == file.words.end())
            continue;
        const uint32_t at = misplaced + i;
        words[at] = static_cast<uint16_t>(word->second & (at >= EEPROM_BASE ? 0xFF : 0x3FFF));
    }
    return words;
}

}  // namespace cut_proof
