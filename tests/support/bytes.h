// Bytes on a line as the tests write them, and a run of bytes made of several in order: the
// frames of a download followed by its run command, say.
#ifndef HEXPUSH_TESTS_SUPPORT_BYTES_H
#define HEXPUSH_TESTS_SUPPORT_BYTES_H

#include <stdint.h>

#include <initializer_list>
#include <vector>

using bytes = std::vector<uint8_t>;

inline bytes joined(std::initializer_list<bytes> parts) {
    bytes all;
    for (const bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

#endif
