#pragma once

#include <string_view>

namespace engine {

// Matches a member name against a name of the name table: "*" skips to the
// next occurrence of the pattern character after it, "?" takes one character;
// byte-exact, case-sensitive, no backtracking. 1 or 0.
int name_matches(std::string_view name, std::string_view pattern);

}
