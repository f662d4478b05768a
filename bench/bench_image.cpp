// Composing the benchmark image's HEX file.
#include "bench_image.h"

#include <cstdint>
#include <cstdio>

namespace bench {

namespace {

constexpr unsigned kRecordBytes = 16;

void put_byte(std::string& line, unsigned value, unsigned& sum) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", value & 0xFFu);
    line += digits;
    sum += value;
}

}  // namespace

std::uint16_t image_word(unsigned address) {
    return static_cast<std::uint16_t>((address * 0x2F1u + 0x1234u) & 0x3FFFu);
}

std::string image_hex_text(unsigned words) {
    std::string text;
    const unsigned words_per_record = kRecordBytes / 2;
    for (unsigned first = 0; first < words; first += words_per_record) {
        const unsigned byte_address = first * 2;
        unsigned sum = 0;
        std::string line = ":";
        put_byte(line, kRecordBytes, sum);
        put_byte(line, byte_address >> 8, sum);
        put_byte(line, byte_address, sum);
        put_byte(line, 0x00, sum);  // data record
        for (unsigned a = first; a < first + words_per_record; a++) {
            put_byte(line, image_word(a), sum);  // low byte first, as PIC tools write them
            put_byte(line, image_word(a) >> 8, sum);
        }
        unsigned ignored = 0;
        put_byte(line, 0x100u - (sum & 0xFFu), ignored);
        text += line + '\n';
    }
    text += ":00000001FF\n";
    return text;
}

bool write_image_hex(const std::string& path, unsigned words) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const std::string text = image_hex_text(words);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace bench
