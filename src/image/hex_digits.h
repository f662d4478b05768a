// Converting a HEX record's fields by character position, for the reader. No character is
// refused by the conversion itself: every byte has a digit value, and is_hex_digit tells the
// reader which characters are digits, so that it can refuse a field before converting it.
#ifndef HEXPUSH_IMAGE_HEX_DIGITS_H
#define HEXPUSH_IMAGE_HEX_DIGITS_H

#include <stdint.h>

// 1 when c is one of 0-9, A-F, a-f.
int is_hex_digit(uint8_t c);
// Digit value of c; any character gives a value, (c - '0') modulo 256 for non-hex-letters.
uint8_t hex_digit_value(uint8_t c);
// Two characters at text as one byte value, in 16 bits (up to 0x10EF for non-digits).
uint16_t hex_byte_at(const char* text);
// Four characters at text: the first pair modulo 256 times 256 plus the second pair, mod 65536.
uint16_t hex_word_at(const char* text);

#endif
