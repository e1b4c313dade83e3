#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where the help file lies: beside the program, named "VORLEX2G.HLP". Every
// dialog that offers help asks the help viewer for a topic of this file.
namespace state {

constexpr std::size_t help_file_path_size = 256;

// The program's directory (up to and including its last "\" or ":") and
// "VORLEX2G.HLP" when the directory, 12 characters and the terminating zero
// fit into `buffer_size`; otherwise the directory and "?", a name no help
// file has.
std::string help_file_path_for(std::string_view program_path, std::size_t buffer_size);

// The process-wide value; empty until build_help_file_path.
const std::string& help_file_path();
// Builds it from the program file's own path (OEM).
void build_help_file_path(std::size_t buffer_size = help_file_path_size);

}
