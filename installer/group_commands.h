#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The command texts the installer sends to Program Manager. Each is built
// into a buffer of fixed size, terminator included; a text that would not fit
// is not made at all (none), since a cut command would name another group or
// file. A group name fits all three group commands up to 112 characters.
namespace installer {

constexpr std::size_t command_buffer_size = 128;
constexpr std::size_t item_command_buffer_size = 200;

// "[creategroup(%s)]"
std::optional<std::string> create_group_command(std::string_view group);
// "[deletegroup(%s)]"
std::optional<std::string> delete_group_command(std::string_view group);
// "[showgroup(%s,2)]"
std::optional<std::string> show_group_command(std::string_view group);
// "[additem(%s,"%s",%s,%d)]": program path, title, icon path, icon index.
std::optional<std::string> add_item_command(std::string_view program_path, std::string_view title,
                                            std::string_view icon_path, int icon_index);
// "[exitprogman(1)]"
std::string close_command();

}
