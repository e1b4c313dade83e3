#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The one entry through which the program works on encrypted archives:
// 'A' adds the named files (relative to the current directory) to the
// archive, 'X' extracts the named members, 'L' lists the members into the
// operation state's member_list. names[i] and sizes[i] come from the
// selection's name and size tables. Returns 1 when the operation ended
// through the abort flag, else 0; callers tell success by the abort flag.
int archive_operation(char mode, const std::string& archive_path, const std::vector<std::string>& names,
                      const std::vector<std::uint64_t>& sizes);

}
