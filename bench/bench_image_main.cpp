// bench-image FILE: writes the benchmarks' 8192-word HEX file.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bench_image.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: bench-image FILE.HEX\n");
        return 2;
    }
    if (!bench::write_image_hex(argv[1])) {
        std::fprintf(stderr, "bench-image: can't write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    return 0;
}
