// The value of one hexadecimal digit, upper or lower case, for the tests' own readers of HEX
// text. It is kept apart from the program's reader so that a check built on it stays independent
// of the code it checks.
#ifndef HEXPUSH_TESTS_SUPPORT_HEX_DIGIT_H
#define HEXPUSH_TESTS_SUPPORT_HEX_DIGIT_H

// 0 to 15, or -1 when c is no hex digit.
inline int hex_digit_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

#endif
