// A text written a number of times over: the dots of a search, the items of a trace.
#ifndef HEXPUSH_TESTS_SUPPORT_REPEATED_H
#define HEXPUSH_TESTS_SUPPORT_REPEATED_H

#include <string>

inline std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; i++)
        out += text;
    return out;
}

#endif
