#pragma once

#include <string_view>

namespace engine {

// A member name that stays below the target directory: relative, no drive,
// no "." or ".." component, no empty component, no control character. "/" is
// an ordinary character of a DOS name and never separates anything.
bool member_name_is_safe(std::string_view name);

// A name with a character below 32 (NUL, ESC, CR ...) would become a file
// name a terminal or a listing cannot show; it is never stored or listed.
bool has_control_characters(std::string_view name);

}
