// The image that the benchmarks download and read: all 8192 program words of a PIC16F877
// (word addresses 0x0000-0x1FFF) as an Intel HEX file of 16-byte data records and an end record,
// or its first words only (the 7424 of 0x0000-0x1CFF that fit beside the bootloader firmware).
#ifndef HEXPUSH_BENCH_BENCH_IMAGE_H
#define HEXPUSH_BENCH_BENCH_IMAGE_H

#include <cstdint>
#include <string>

namespace bench {

constexpr unsigned IMAGE_WORDS = 8192;

// The 14-bit word the image holds at a word address below IMAGE_WORDS. Every word differs from
// its neighbours.
std::uint16_t image_word(unsigned address);

// The file's text: image_word() of every address below words (a multiple of 8), in address
// order.
std::string image_hex_text(unsigned words = IMAGE_WORDS);

// Writes image_hex_text(words) to path; false, with errno set, when it can't.
bool write_image_hex(const std::string& path, unsigned words = IMAGE_WORDS);

}  // namespace bench

#endif
