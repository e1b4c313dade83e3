#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Deletes a file of a wipe without overwriting it (the setting DO). A
// read-only file is asked about as in wiping. Counts the listed size as done
// and reports once; 1 when the abort flag is set.
int delete_without_wiping(const std::string& dos_path, std::uint64_t listed_size);

}
