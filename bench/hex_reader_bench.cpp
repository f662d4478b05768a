// The HEX reader on the benchmark image: one read_hex_file of an 8192-word file, as hexpush reads
// it after the bootloader has answered. The file is written once, into the temporary folder, and
// is in the page cache for every iteration, as a file just built or just downloaded would be.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_image.h"
#include "image/hex_reader.h"

namespace {

std::string image_path;

void BM_ReadHexFile(benchmark::State& state) {
    for (auto _ : state) {
        const int ok = read_hex_file(image_path.c_str());
        benchmark::DoNotOptimize(ok);
        if (ok != 1 || word_count != bench::IMAGE_WORDS) {
            state.SkipWithError("the image was not read whole");
            break;
        }
    }
    state.counters["words"] = word_count;
}
BENCHMARK(BM_ReadHexFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const char* folder = std::getenv("TMPDIR");
    image_path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                 "/hexpush-bench-" + std::to_string(getpid()) + ".hex";
    if (!bench::write_image_hex(image_path)) {
        std::perror(image_path.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(image_path.c_str());
    return 0;
}
