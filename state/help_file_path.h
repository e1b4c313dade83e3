#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where the help file lies: beside the program, as "VORLEX2G.HLP".
namespace state {

// The program's directory (up to its last "\" or ":") followed by
// "VORLEX2G.HLP" when the directory, a 12-character name and the terminator
// fit into `room` bytes; otherwise followed by "?", a name help cannot open.
std::string make_help_file_path(std::string_view program_path, std::size_t room);

// The path made at start-up; empty before.
std::string& help_file_path();

}
