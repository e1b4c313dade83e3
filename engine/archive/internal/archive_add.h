#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Builds the new archive in a temporary file (the named files first, then,
// with append_mode, the old members not replaced) and only then puts it in
// place of the old one in a single step. The archive's writer lock is held
// throughout: while another writer holds it, message archive_in_use and the
// abort flag, nothing changed. 1 when cancelled (the old archive untouched,
// no temporary file left), else 0; once the new archive is in place the add
// is done, whatever comes after.
int add_to_archive(const std::string& archive_path, const std::vector<std::string>& names,
                   const std::vector<std::uint64_t>& sizes);

}
