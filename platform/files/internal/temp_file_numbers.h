#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Tests: the number that the next temporary names count from; nullopt
// restores a random start.
void start_temp_numbers_at(std::optional<std::uint16_t> number);

}
