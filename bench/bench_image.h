// The image that the benchmarks download and read: all 8192 program words of a PIC16F877
// (word addresses 0x0000-0x1FFF) as an Intel HEX file of 16-byte data records and an end record.
#ifndef HEXPUSH_BENCH_BENCH_IMAGE_H
#define HEXPUSH_BENCH_BENCH_IMAGE_H

#include <string>

namespace bench {

constexpr unsigned kImageWords = 8192;

// The file's text. Every word is a 14-bit value that differs from its neighbours.
std::string image_hex_text();

// Writes image_hex_text() to path; false, with errno set, when it can't.
bool write_image_hex(const std::string& path);

}  // namespace bench

#endif
