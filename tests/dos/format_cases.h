// Conversions of the DOS runtime's printf: FORMATS.COM prints each case on a line of its own,
// and the test compares that with the host's printf of the same cases. CASE(format, arguments).
#ifndef HEXPUSH_TESTS_DOS_FORMAT_CASES_H
#define HEXPUSH_TESTS_DOS_FORMAT_CASES_H

enum { LONG_LINE_LENGTH = 1500 };

#define FORMAT_CASES(CASE)                         \
    CASE("[%X]", 0xE4u)                            \
    CASE("[%X]", 0u)                               \
    CASE("0x%X - 0x%X", 0x0u, 0x107u)              \
    CASE("[%2.2X] {%2.2X} ", 0x5u, 0xFFu)          \
    CASE("%4.4X:%4.4X", 0xF000u, 0x6Cu)            \
    CASE("%x %X", 0xABCDu, 0xFFFFFFFFu)            \
    CASE("%u", 4000000000u)                        \
    CASE("(%d words)", 16)                         \
    CASE("%d %d", -32768, -2147483647 - 1)         \
    CASE("[%5d] [%-5d] [%05d]", -42, 42, -42)      \
    CASE("[%.3d] [%.0d]", 7, 0)                    \
    CASE("Unknown argument %s:\"%s\"", "", "-d")   \
    CASE("[%6s] [%-6s] [%.2s]", "ab", "ab", "abc") \
    CASE("[%c] [%3c]", 'A', 'B')                   \
    CASE("100%% %d", 1)                            \
    CASE("%hhX %hX %lX", (unsigned char)0x12, (unsigned short)0x34, 0x56ul)

#endif
