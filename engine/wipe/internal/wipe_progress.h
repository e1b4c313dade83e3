#pragma once

#include <cstdint>

namespace engine {

// Counts bytes into the operation's done and remaining totals, then reports
// the progress of the file in hand. 1 when the abort flag is set.
int report_wiped_bytes(std::uint64_t bytes, std::uint64_t file_size, std::uint64_t file_bytes_done);

}
