#pragma once

#include <string_view>

namespace engine {

// A member name that stays below the target directory: relative, no drive,
// no "." or ".." component, no empty component, no NUL. "/" is an ordinary
// character of a DOS name and never separates anything.
bool member_name_is_safe(std::string_view name);

}
