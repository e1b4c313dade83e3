#pragma once

#include "platform/files/drives.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// The scratch place of a benchmark: a fresh directory (under $VORLEX_BENCH_DIR,
// else the temporary directory) whose "c" is drive C:, with the Windows
// directory and the cache beside it. Returns the directory; the caller removes it.
inline std::filesystem::path make_bench_drive()
{
    namespace fs = std::filesystem;
    const char* where = std::getenv("VORLEX_BENCH_DIR");
    std::string pattern = (fs::path(where ? where : fs::temp_directory_path().string()) / "vorlex-bench-XXXXXX").string();
    fs::path root = mkdtemp(pattern.data());
    fs::create_directories(root / "c");
    fs::create_directories(root / "windir");
    fs::create_directories(root / "cache");
    setenv("VORLEX_WINDIR", (root / "windir").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    platform::set_drive_table({ { 'C', (root / "c").string(), platform::DriveType::Fixed } });
    return root;
}

// A benchmark program's scratch drive C: (make_bench_drive), removed with it.
class ScratchDrive {
public:
    ScratchDrive() : m_root(make_bench_drive()) {}
    ~ScratchDrive() { std::filesystem::remove_all(m_root); }
    ScratchDrive(const ScratchDrive&) = delete;
    ScratchDrive& operator=(const ScratchDrive&) = delete;
    // A name on drive C: as a host path.
    std::filesystem::path at(const std::string& name) const { return m_root / "c" / name; }

private:
    std::filesystem::path m_root;
};

// Random bytes, the same for the same seed.
inline void write_random_file(const std::filesystem::path& path, std::uint64_t size, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::vector<std::uint64_t> block(1 << 17);
    std::ofstream out(path, std::ios::binary);
    for (std::uint64_t written = 0; written < size; written += block.size() * 8) {
        for (auto& word : block)
            word = random();
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
}
