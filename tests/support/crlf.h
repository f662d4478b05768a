// Text as the DOS and Windows builds write it: each line feed preceded by a carriage return, as
// their text streams and files have it.
#ifndef HEXPUSH_TESTS_SUPPORT_CRLF_H
#define HEXPUSH_TESTS_SUPPORT_CRLF_H

#include <string>

inline std::string crlf_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

#endif
