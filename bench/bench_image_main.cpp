// bench-image [--words=N] FILE: writes the benchmarks' HEX file, of all 8192 words or of the
// first N (a multiple of 8, at most 8192).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_image.h"

int main(int argc, char** argv) {
    unsigned words = bench::IMAGE_WORDS;
    int next = 1;
    if (argc == 3 && std::strncmp(argv[1], "--words=", 8) == 0) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(argv[1] + 8, &end, 10);
        if (*end != '\0' || n == 0 || n > bench::IMAGE_WORDS || n % 8 != 0) {
            std::fprintf(stderr, "bench-image: --words takes a multiple of 8 up to %u\n",
                         bench::IMAGE_WORDS);
            return 2;
        }
        words = static_cast<unsigned>(n);
        next = 2;
    }
    if (argc != next + 1) {
        std::fprintf(stderr, "Usage: bench-image [--words=N] FILE.HEX\n");
        return 2;
    }
    if (!bench::write_image_hex(argv[next], words)) {
        std::fprintf(stderr, "bench-image: can't write %s: %s\n", argv[next], std::strerror(errno));
        return 1;
    }
    return 0;
}
