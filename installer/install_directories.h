#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The two directories against which the setup script's disks and paths are
// resolved, held for the whole run. Windows (ANSI) text, as the script.
namespace installer {

// The longest path the installer keeps or builds, as the main program's path
// values: the target and source directories, the paths made from the setup
// script's specifications, the fields that take a directory. A longer path is
// refused, never cut.
constexpr std::size_t path_limit = 255;

inline bool path_fits(std::string_view path)
{
    return path.size() <= path_limit;
}

struct InstallDirectories {
    // Where the program is installed: entered in the start dialog, empty until then.
    std::string target_directory;
    // Where relative disk directories are found: the current directory at
    // start-up, then the path the user confirms when asked for a disk.
    std::string source_directory;
};

InstallDirectories& install_directories();

}
