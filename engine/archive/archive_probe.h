#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Looks at the first member's method tag and sets input_is_archive,
// cipher_des and cipher_srotor. open_failed when the file cannot be opened
// (the flags keep their values), else 0.
std::uint8_t probe_archive(const std::string& path);

}
