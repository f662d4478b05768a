// Fuzzing the HEX reader with arbitrary file contents: lines of any length, every record type,
// any characters. The reader must never read or write out of bounds, and what it stores must
// keep the image's promises.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "image/hex_reader.h"

namespace {

std::string fuzz_file_path() {
    const char* dir = getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/hexpush-fuzz-" +
           std::to_string(getpid()) + ".hex";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz_file_path();
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr)
        abort();
    fwrite(data, 1, size, f);
    fclose(f);

    word_count = 0;
    int result = read_hex_file(path.c_str());
    if (result != 0 && result != 1)
        abort();
    if (word_count > MAX_WORDS)
        abort();
    for (unsigned i = 0; i < word_count; i++) {
        if (word_image[i].high > 0x3F)
            abort();
    }
    return 0;
}
