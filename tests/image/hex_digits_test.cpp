// Conversion of HEX record fields by position: every character has a digit value, and
// is_hex_digit tells the 22 digits from the rest.
#include "image/hex_digits.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

namespace {

TEST(HexDigitValue, HexDigitsGiveTheirValueAndEveryOtherByteItsDistanceFromZero) {
    for (int c = 0; c < 256; c++) {
        const char text[2] = {static_cast<char>(c), '\0'};
        bool hex_digit = c != 0 && strchr("0123456789abcdefABCDEF", c) != nullptr;
        uint8_t want = hex_digit ? static_cast<uint8_t>(strtol(text, nullptr, 16))
                                 : static_cast<uint8_t>(c - 0x30);
        EXPECT_EQ(hex_digit_value(static_cast<uint8_t>(c)), want) << "byte 0x" << std::hex << c;
        EXPECT_EQ(is_hex_digit(static_cast<uint8_t>(c)), hex_digit ? 1 : 0)
            << "byte 0x" << std::hex << c;
    }
}

TEST(HexDigitValue, CharactersNextToTheDigitRanges) {
    const struct {
        uint8_t c;
        uint8_t value;
    } cases[] = {
        {'/', 0xFF}, {':', 0x0A}, {'@', 0x10},  {'G', 0x17},  {'`', 0x30},
        {'g', 0x37}, {' ', 0xF0}, {0x00, 0xD0}, {0xFF, 0xCF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex_digit_value(c.c), c.value) << "byte 0x" << std::hex << int{c.c};
}

TEST(HexFields, BytesAndWordsAreTakenFromTheirOwnCharactersOnly) {
    const struct {
        const char* text;
        uint16_t byte;  // hex_byte_at: all 16 bits
    } bytes[] = {
        {"00", 0x00},  {"09", 0x09}, {"A5", 0xA5},  {"a5", 0xA5},   {"fF", 0xFF},
        {"G0", 0x170}, {"1G", 0x27}, {"  ", 0xFF0}, {"//", 0x10EF}, {"12FF", 0x12},
    };
    for (const auto& c : bytes)
        EXPECT_EQ(hex_byte_at(c.text), c.byte) << '"' << c.text << '"';

    const struct {
        const char* text;
        uint16_t word;
    } words[] = {
        {"0000", 0x0000},
        {"1234", 0x1234},
        {"abCD", 0xABCD},
        {"FFFF", 0xFFFF},
        // The first pair counts modulo 256, the second with all its bits, the sum modulo 65536.
        {"G000", 0x7000},
        {"00G0", 0x0170},
        {"FFG0", 0x0070},
        {"////", 0xFFEF},
        {"12345678", 0x1234},
    };
    for (const auto& c : words)
        EXPECT_EQ(hex_word_at(c.text), c.word) << '"' << c.text << '"';
}

}  // namespace
