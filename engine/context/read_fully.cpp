/*
 * Repeats reads until a buffer is full, so callers can take a short count as the end of the file.
 */
#include "engine/context/read_fully.h"

namespace engine {

std::int64_t read_fully(platform::File& file, std::span<std::uint8_t> buffer)
{
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        std::int64_t got = file.read(buffer.subspan(filled));
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(filled);
}

}
