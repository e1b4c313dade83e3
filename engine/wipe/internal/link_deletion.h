#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A symbolic link in a wipe is deleted as itself: its target is never opened,
// overwritten, made writable or entered. A failed deletion shows message delete_failed.
// Counts the listed size as done and reports once; 1 when the abort flag is set.
int delete_link_as_itself(const std::string& dos_path, std::uint64_t listed_size);

}
