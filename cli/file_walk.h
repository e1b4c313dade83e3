#pragma once

#include <filesystem>
#include <vector>

namespace cli {

struct DirectoryWalk {
    std::vector<std::filesystem::path> files;
    // Directories that could not be read completely.
    std::vector<std::filesystem::path> unreadable;
};

// The regular files below a directory for -r: in each directory its files
// first, then its subdirectories, each in name order. Symbolic links are
// neither followed nor listed; other special files are passed over.
DirectoryWalk files_below(const std::filesystem::path& directory);

}
