// A strict reader of Intel HEX text for the tests: the files the tests write, the examples and
// the memory dumps of the simulators. Every record must start with ':', hold an even count of hex
// digits, have the length its count gives and a checksum that sums to zero; the end record must
// come once, last. Each fault fails the running test with the line it is on. It is the tests' own
// reading, independent of the program's reader and of the simulators' (which it checks); the
// tests write their files with the simulators' writer (simulators/common/intel_hex.h).
#ifndef HEXPUSH_TESTS_SUPPORT_HEX_FILE_H
#define HEXPUSH_TESTS_SUPPORT_HEX_FILE_H

#include <stdint.h>

#include <string>
#include <vector>

#include "simulators/common/intel_hex.h"  // word_map, how a chip's memory and an image compare

struct hex_record {
    uint8_t type;     // 0 data, 1 end, 4 upper 16 bits of the byte address
    uint16_t offset;  // the record's 16-bit byte address
    std::vector<uint8_t> data;
    std::string line;  // as it stands in the text, for messages
};

// The records of text, lines ending in LF or CR LF.
std::vector<hex_record> hex_records(const std::string& text);

// The words of the data records: byte address = word address * 2, low byte first, with the upper
// address of the type-4 record before them.
word_map hex_words(const std::string& text);

// words as Intel HEX text in the shapes the tests write: data records of at most record_bytes
// bytes (a gap in the addresses ends a record too), no upper address, digits in upper or lower
// case, each line ended by line_end; then the end record.
inline std::string hex_text_of(const word_map& words, unsigned record_bytes,
                               bool lower_case = false, const char* line_end = "\n") {
    hex_layout layout;
    layout.record_bytes = record_bytes;
    layout.lower_case = lower_case;
    layout.line_end = line_end;
    return hex_text_of(words, layout);
}

// The text of a file; the test fails when it cannot be read.
std::string file_text(const std::string& path);

inline word_map hex_file_words(const std::string& path) {
    return hex_words(file_text(path));
}

#endif
