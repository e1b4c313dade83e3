/*
 * Judges a member name by its text alone, first as a whole, then component by component.
 */
#include "engine/archive/internal/member_name_check.h"

#include <algorithm>

namespace engine {

bool has_control_characters(std::string_view name)
{
    // Where char is signed, OEM bytes from 0x80 up would be negative and count as control
    // characters without the cast.
    return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

bool member_name_is_safe(std::string_view name)
{
    if (name.empty() || name.find(':') != std::string_view::npos || has_control_characters(name))
        return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = name.find('\\', start);
        std::string_view component = name.substr(start, end == std::string_view::npos ? end : end - start);
        // A leading, trailing or doubled backslash shows up here as an empty component.
        if (component.empty() || component == "." || component == "..")
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

}
