#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Replays the fuzz target's list-and-extract on the seed archives and on
// copies with a few bytes changed, many thousand times in one process, and
// prints the heap in use and the resident size at fixed points. A flat heap
// line shows that no state of the engines or the platform grows with the
// number of operations, as a desktop program that runs for days needs.
// Usage: bench_operation_memory SEED_DIRECTORY [RUNS]
extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::string> read_seeds(const std::filesystem::path& directory)
{
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

long resident_kib()
{
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * 4;
}

// A small deterministic generator, so that two runs replay the same inputs.
std::uint64_t next_random(std::uint64_t& state)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("Usage: bench_operation_memory SEED_DIRECTORY [RUNS]\n", stderr);
        return 2;
    }
    std::vector<std::string> seeds = read_seeds(argv[1]);
    long runs = argc > 2 ? std::atol(argv[2]) : 65536;
    if (seeds.empty() || runs <= 0) {
        std::fputs("bench_operation_memory: no seeds or no runs\n", stderr);
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);

    std::printf("%10s %16s %14s\n", "run", "heap in use (B)", "resident (KiB)");
    std::uint64_t random = 0x9E3779B97F4A7C15u;
    for (long run = 1; run <= runs; ++run) {
        std::string input = seeds[static_cast<std::size_t>(run) % seeds.size()];
        // Every other run changes up to four bytes, so that the error paths run as often as the good ones.
        if (run % 2 == 0 && !input.empty()) {
            int changes = 1 + static_cast<int>(next_random(random) % 4);
            for (int change = 0; change < changes; ++change)
                input[next_random(random) % input.size()] = static_cast<char>(next_random(random));
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        if ((run & (run - 1)) == 0 && run >= 1024) {
            struct mallinfo2 heap = mallinfo2();
            std::printf("%10ld %16zu %14ld\n", run, heap.uordblks, resident_kib());
            std::fflush(stdout);
        }
    }
    return 0;
}
