#pragma once

#include "platform/files/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The directories that OpenFile searches for a name without a path, in its
// order: the current directory, the Windows directory, the directory of the
// program file, then each directory of PATH. There is no Windows system
// directory here. Full DOS paths; a directory without a DOS form is left out.
std::vector<std::string> file_search_directories();
// The absolute directories listed in PATH, as full DOS paths, in their order.
std::vector<std::string> path_directories();

// OpenFile with OF_EXIST on a name alone: the full DOS path of the first
// existing file of that name in those directories. A name with a drive or a
// directory is only tested where it points.
Result<std::string> search_file(std::string_view file_name);

}
