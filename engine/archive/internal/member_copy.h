#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The pieces of an add that carry old members over and measure archives.
namespace engine {

// Writes current_header to archive_out and copies its stored_size bytes of
// data from archive_in behind it, testing for a cancel between pieces. False
// after message read_failed or write_failed, or a cancel, with the abort flag set.
bool copy_member_unchanged();

// The size of the first directory entry the path names (entries of every
// kind), or nullopt when there is none.
std::optional<std::uint64_t> file_size_by_search(const std::string& path);

}
