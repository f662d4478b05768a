// The tests' strict Intel HEX reader (see hex_file.h).
#include "tests/support/hex_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/hex_digit.h"

namespace {

// The bytes that the digits after the colon spell; false on a character that is no hex digit
// or an odd count of digits.
bool line_bytes(const std::string& line, std::vector<uint8_t>* out) {
    // The caller has already checked that the line starts with ':', so size() - 1 can't wrap; it
    // counts the digits alone. ":00000001FF" has 11 characters, so 10 digits and 5 bytes.
    if ((line.size() - 1) % 2 != 0)
        return false;
    for (size_t i = 1; i + 1 < line.size(); i += 2) {
        const int high = hex_digit_value(line[i]);
        const int low = hex_digit_value(line[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out->push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return true;
}

}  // namespace

// A line that can't be split into fields is reported and left out; a wrong checksum or type is
// reported too, but its record is still returned.
std::vector<hex_record> hex_records(const std::string& text) {
    std::vector<hex_record> records;
    std::istringstream in(text);
    bool ended = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        EXPECT_FALSE(ended) << "record after the end record: " << line;
        std::vector<uint8_t> b;
        // The tests run left to right, each relying on the one before. Five bytes are the least a
        // record can have: count, two of offset, type and checksum.
        if (line.empty() || line[0] != ':' || !line_bytes(line, &b) || b.size() < 5) {
            ADD_FAILURE() << "not a HEX record: \"" << line << "\"";
            continue;
        }
        if (b.size() != 5u + b[0]) {
            ADD_FAILURE() << "count " << int(b[0]) << " does not fit the length: " << line;
            continue;
        }
        // The checksum byte is part of the sum: 00 00 00 01 FF adds up to 0x100, whose low byte is
        // 0.
        unsigned sum = 0;
        for (uint8_t x : b)
            sum += x;
        EXPECT_EQ(sum & 0xFF, 0u) << "checksum: " << line;
        hex_record r{b[3], static_cast<uint16_t>(b[1] << 8 | b[2]),
                     std::vector<uint8_t>(b.begin() + 4, b.end() - 1), line};
        if (r.type == 1)
            ended = true;
        else if (r.type != 0 && r.type != 4)
            ADD_FAILURE() << "record type: " << line;
        records.push_back(r);
    }
    EXPECT_TRUE(ended) << "no end record";
    return records;
}

// Bytes are gathered by address before they are paired, so records may come in any order, and
// where two give the same address the later one wins.
word_map hex_words(const std::string& text) {
    std::map<uint32_t, uint8_t> bytes;
    uint32_t upper = 0;
    for (const hex_record& r : hex_records(text)) {
        if (r.type == 4) {
            EXPECT_EQ(r.data.size(), 2u) << r.line;
            if (r.data.size() == 2)
                upper = static_cast<uint32_t>(r.data[0] << 8 | r.data[1]);
        } else if (r.type == 0) {
            // The sum is 32 bits wide, so a record that runs past offset 0xFFFF goes on into the
            // next 64 KB instead of wrapping.
            for (size_t i = 0; i < r.data.size(); i++)
                bytes[(upper << 16) + r.offset + i] = r.data[i];
        }
    }
    word_map words;
    for (const auto& [address, value] : bytes) {
        // A new word starts as 0, so a byte without its partner leaves the other half 0. 0x34 at
        // address 2 and 0x12 at 3 make word 1 equal 0x1234.
        uint16_t& w = words[address / 2];
        w = static_cast<uint16_t>(address % 2 == 0 ? w | value : w | value << 8);
    }
    return words;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
