#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Readers of the lines of the operation dialogs' lists: the file lines
// ("%-46s %8ld    \t%s", "%-41s %8ld    \t%s") and the archive member lines
// ("%-35s %8lu %04X %5.5s   \t%s").
namespace state {

// The size field of a line.
std::int64_t line_size(std::string_view line);
// The text after the first tab (the full path or member name), empty when there is no tab.
std::string line_path(std::string_view line);

}
