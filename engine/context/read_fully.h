#pragma once

#include "platform/files/file.h"

#include <cstdint>
#include <span>

namespace engine {

// Reads until the buffer is full or the file ends: the byte count, or -1 when a read failed.
std::int64_t read_fully(platform::File& file, std::span<std::uint8_t> buffer);

}
