#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Whether the temporary drive has room for an add of `total` bytes to the
// archive at `archive_path`: 0 use temp_drive; 1 temp_drive has been switched
// to spare_drive (for this and later operations); -1 no drive has room.
int choose_temp_drive(std::uint64_t total, const std::string& archive_path);

}
