#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Looks at the first member's method tag and sets input_is_archive,
// cipher_des and cipher_srotor. open_failed when the file cannot be opened
// (the flags keep their values), else 0.
std::uint8_t probe_archive(const std::string& path);

// True for a file that is the end marker alone: an archive without members,
// which an add may add to. probe_archive does not count it as an archive.
bool is_empty_archive(const std::string& path);

}
