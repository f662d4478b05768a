// bench-chip-check FIRMWARE.HEX DUMP.HEX WORDS: checks that DUMP.HEX, what the simulated chip
// held after a download of bench-image's first WORDS words, is exactly the firmware with that
// image beside it: words 0x0004 up where the image has them, the image's words 0x0000-0x0003 in
// the bootloader's reset slot, the download marker in the EEPROM's top bytes complete (the program
// started at the end), and every other word as the firmware's file has it (erased words, 3FFF,
// and erased EEPROM bytes, FF, are in neither file). Status 0 when it is, else 1 with the first
// differences.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_image.h"
#include "simulators/common/intel_hex.h"
#include "simulators/common/parts.h"

namespace {

// The image goes to a 16F877 or a 16F877A (the same memory), as bench/run downloads it.
constexpr const pic_part& PART = *pic_part_named("16f877");
static_assert(PART.flash_words == pic_part_named("16f877a")->flash_words, "the same memory");
constexpr unsigned ERASED_WORD = 0x3FFF;
constexpr unsigned ERASED_BYTE = 0xFF;

bool read_words(const char* path, word_map& words) {
    std::string error;
    if (!read_hex_words(path, words, error)) {
        std::fprintf(stderr, "bench-chip-check: %s: %s\n", path, error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned long words = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 0;
    if (words <= RESET_WORDS || words > PART.boot_start()) {
        std::fprintf(stderr, "Usage: bench-chip-check FIRMWARE.HEX DUMP.HEX WORDS\n");
        return 2;
    }
    word_map expected, dumped;
    if (!read_words(argv[1], expected) || !read_words(argv[2], dumped))
        return 1;
    for (unsigned a = 0; a < words; a++)
        expected[a < RESET_WORDS ? PART.reset_slot() + a : a] = bench::image_word(a);
    // The marker is complete when D is S ^ MARKER_KEY; S is what the chip holds (erased, FF, on
    // a chip whose first download this was).
    const unsigned s_address = EEPROM_BASE + EEPROM_MARKER_S(PART.eeprom_bytes);
    const unsigned d_address = EEPROM_BASE + EEPROM_MARKER_D(PART.eeprom_bytes);
    const auto s_found = dumped.find(s_address);
    const unsigned s_byte = s_found == dumped.end() ? ERASED_BYTE : s_found->second & 0xFF;
    if (s_byte != ERASED_BYTE)
        expected[s_address] = s_byte;
    expected[d_address] = s_byte ^ MARKER_KEY;
    for (auto it = expected.begin(); it != expected.end();)
        it = it->first < PART.flash_words && it->second == ERASED_WORD ? expected.erase(it) : ++it;

    unsigned differences = 0;
    auto report = [&](unsigned address, const char* want, const char* got) {
        if (++differences <= 10)
            std::fprintf(stderr, "  word %04X: expected %s, the chip holds %s\n", address, want,
                         got);
    };
    char want[8], got[8];
    for (const auto& [address, value] : expected) {
        const auto found = dumped.find(address);
        std::snprintf(want, sizeof want, "%04X", static_cast<unsigned>(value));
        std::snprintf(got, sizeof got, "%04X",
                      found == dumped.end() ? ERASED_WORD : static_cast<unsigned>(found->second));
        if (found == dumped.end() || found->second != value)
            report(address, want, got);
    }
    for (const auto& [address, value] : dumped) {
        if (expected.count(address) == 0) {
            std::snprintf(got, sizeof got, "%04X", static_cast<unsigned>(value));
            report(address, "nothing", got);
        }
    }
    if (differences > 0) {
        std::fprintf(stderr, "bench-chip-check: %u differences\n", differences);
        return 1;
    }
    return 0;
}
