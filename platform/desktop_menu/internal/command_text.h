#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of a Program Manager execute string: a row of bracketed commands,
// "[name(argument,argument)][name(...)]".
namespace platform::desktop_menu {

struct Command {
    std::string name;                    // as written
    std::vector<std::string> arguments;  // without their quotes and the blanks around them
};

// Blanks may stand between and inside the brackets. An argument in double
// quotes keeps its commas, parentheses and blanks; one without quotes ends at
// the next "," or ")". "[name]" and "[name()]" have no arguments, "[name(,)]"
// two empty ones. The text ends at a zero byte. nullopt for anything else,
// an empty text included.
std::optional<std::vector<Command>> parse_commands(std::string_view text);

}
