// Small pieces of text: numbers in upper-case hex of a fixed width, as the log, the dump and the
// report write them, and counted nouns.
#ifndef HEXPUSH_SIMULATORS_TARGET_TEXT_H
#define HEXPUSH_SIMULATORS_TARGET_TEXT_H

#include <string>

namespace target {

inline std::string hex(unsigned long value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 0xF];
    return text;
}

// "1 word", "2 words".
inline std::string count_of(unsigned long n, const std::string& noun) {
    return std::to_string(n) + ' ' + noun + (n == 1 ? "" : "s");
}

}  // namespace target

#endif
