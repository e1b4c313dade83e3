#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Extracts the members named in `names` (sizes in extraction order) into the
// target directory output_name; stops reading once all have been extracted.
// 1 when it ended through the abort flag, else 0.
int extract_from_archive(const std::string& archive_path, const std::vector<std::string>& names,
                         const std::vector<std::uint64_t>& sizes);

}
