// Intel HEX files as PIC tools write them, word by word: byte address = word address * 2, each
// word low byte first. One writer, whose layout gives each shape that the simulators, the tests
// and the benchmarks write, and one reader for the simulators and the benchmarks. (The tests
// check files with a strict reader of their own, tests/support/hex_file.h, which stays
// independent of this one.)
#ifndef HEXPUSH_SIMULATORS_COMMON_INTEL_HEX_H
#define HEXPUSH_SIMULATORS_COMMON_INTEL_HEX_H

#include <stdint.h>

#include <map>
#include <string>

// Word address to word: a chip's memory, a program, the words of a file.
using word_map = std::map<uint32_t, uint16_t>;

// How the writer lays words out. Whatever the layout, a gap in the addresses ends a data record,
// a record holds whole words and never crosses a 64K boundary of byte addresses, and the text
// ends with the end record :00000001FF.
struct hex_layout {
    // Data bytes per record at most (at least one word each).
    unsigned record_bytes = 16;
    // Also end a record where the byte address is a multiple of record_bytes, as assemblers do.
    bool aligned = false;
    // Open with a type-4 record of upper address 0 (INHX32). Either way a type-4 record comes
    // before the first record at or past each further 64K (none below 64K: INHX8M).
    bool upper_address_first = false;
    // The digits of the records in lower case; the end record stays as it is.
    bool lower_case = false;
    const char* line_end = "\n";
};

// words as Intel HEX text.
std::string hex_text_of(const word_map& words, const hex_layout& layout = {});

// Replaces the file at path with hex_text_of(words, layout). False, with errno set, when that
// fails.
bool write_hex_file(const std::string& path, const word_map& words, const hex_layout& layout = {});

// Adds the words of the file at path to words (a word of which the file gives one byte keeps the
// other as words had it, FF when it is new); false with a message in error when it cannot be read
// or a record is wrong. Records of other types than data, end and upper address are passed over.
bool read_hex_words(const std::string& path, word_map& words, std::string& error);

#endif
