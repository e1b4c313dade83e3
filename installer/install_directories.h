#pragma once

#include <cstddef>
#include <string>

// The two directories against which the setup script's disks and paths are
// resolved, held for the whole run. Windows (ANSI) text, as the script.
namespace installer {

constexpr std::size_t target_directory_limit = 64;
constexpr std::size_t source_directory_limit = 65;

struct InstallDirectories {
    // Where the program is installed: entered in the start dialog, empty until then.
    std::string target_directory;
    // Where relative disk directories are found: the current directory at
    // start-up, then the path the user confirms when asked for a disk.
    std::string source_directory;
};

InstallDirectories& install_directories();

}
