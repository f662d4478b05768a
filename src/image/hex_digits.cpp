// Position-based conversion of HEX record fields.
#include "image/hex_digits.h"

int is_hex_digit(uint8_t c) {
    return (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x46) || (c >= 0x61 && c <= 0x66);
}

uint8_t hex_digit_value(uint8_t c) {
    if (c >= 0x61 && c <= 0x66)
        return static_cast<uint8_t>(c - 0x57);
    if (c >= 0x41 && c <= 0x46)
        return static_cast<uint8_t>(c - 0x37);
    return static_cast<uint8_t>(c - 0x30);
}

uint16_t hex_byte_at(const char* text) {
    return static_cast<uint16_t>(hex_digit_value(static_cast<uint8_t>(text[0])) * 16 +
                                 hex_digit_value(static_cast<uint8_t>(text[1])));
}

uint16_t hex_word_at(const char* text) {
    return static_cast<uint16_t>((hex_byte_at(text) & 0xFF) * 256 + hex_byte_at(text + 2));
}
