#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace cli {

enum class SkipReason { SymbolicLink, SpecialFile };

struct SkippedEntry {
    std::filesystem::path path;
    SkipReason reason;
};

struct DirectoryWalk {
    std::vector<std::filesystem::path> files;
    // Directories that could not be read completely.
    std::vector<std::filesystem::path> unreadable;
    // Symbolic links (never followed) and FIFOs, sockets and devices (never
    // read) met on the way, in the order of the walk.
    std::vector<SkippedEntry> skipped;
};

// The regular files below a directory for -r: in each directory its files
// first, then its subdirectories, each in name order. The directory itself
// may be reached through links; below it each subdirectory is opened from
// its parent's descriptor without following a link, so that one swapped for
// a link after it was listed is skipped, never entered. `before_entering`
// runs before each subdirectory is opened (tests swap it there).
DirectoryWalk files_below(const std::filesystem::path& directory,
                          const std::function<void(const std::filesystem::path&)>& before_entering = {});

}
