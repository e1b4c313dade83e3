#pragma once

#include "platform/files/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A full DOS path taken apart: drive (0 = A) and the OEM components below its root.
struct DosPath {
    int drive = 0;
    std::vector<std::string> components;
};

// Adds the drive and the current directory, folds "." and "..", collapses
// doubled separators. No disk access.
Result<DosPath> parse_dos_path(std::string_view dos_path);
std::string format_dos_path(const DosPath& path);

// Splits "dir\last" after parsing the directory part; the last component is
// returned as written (it may hold wildcards, "." or "..").
struct DosPattern {
    std::string directory;   // as written, possibly empty or "X:"
    std::string last;
};
DosPattern split_last_component(std::string_view dos_path);

}
