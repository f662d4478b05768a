// Console lines whose figures depend on timing (a rate, a time left, a duration), compared by
// what stays when each run of digits is masked.
#ifndef HEXPUSH_TESTS_SUPPORT_MASKED_FIGURES_H
#define HEXPUSH_TESTS_SUPPORT_MASKED_FIGURES_H

#include <string>

// text with each run of digits as one '#'.
inline std::string digits_masked(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool digit = c >= '0' && c <= '9';
        if (!digit || out.empty() || out.back() != '#')
            out += digit ? '#' : c;
    }
    return out;
}

#endif
