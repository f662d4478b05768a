// Composing the benchmark image's HEX file, with the simulators' HEX writer.
#include "bench_image.h"

#include "simulators/common/intel_hex.h"

namespace bench {

namespace {

word_map image_words(unsigned words) {
    word_map image;
    for (unsigned address = 0; address < words; address++)
        image.emplace_hint(image.end(), address, image_word(address));
    return image;
}

}  // namespace

std::uint16_t image_word(unsigned address) {
    return static_cast<std::uint16_t>((address * 0x2F1u + 0x1234u) & 0x3FFFu);
}

std::string image_hex_text(unsigned words) {
    return hex_text_of(image_words(words));  // 16-byte records, low byte first, as PIC tools
}

bool write_image_hex(const std::string& path, unsigned words) {
    return write_hex_file(path, image_words(words));
}

}  // namespace bench
