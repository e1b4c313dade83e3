/*
 * Builds Program Manager command strings by joining fixed and given parts, then passes each
 * variable-length one through a shared size check. The group commands differ only in their name
 * and tail.
 */
#include "installer/group_commands.h"

namespace installer {

namespace {

std::optional<std::string> fitting(std::string text, std::size_t buffer_size)
{
    // One place is kept for the terminator: with a buffer of 128, 127 characters pass and 128 are
    // refused.
    if (text.size() + 1 > buffer_size)
        return std::nullopt;
    return text;
}

std::optional<std::string> group_command(std::string_view command, std::string_view group, std::string_view tail)
{
    // Each group command adds 15 fixed characters; a group name of 112 makes 127, which just fits.
    std::string text = "[";
    text.append(command).append("(").append(group).append(tail).append(")]");
    return fitting(std::move(text), command_buffer_size);
}

}

std::optional<std::string> create_group_command(std::string_view group)
{
    return group_command("creategroup", group, "");
}

std::optional<std::string> delete_group_command(std::string_view group)
{
    return group_command("deletegroup", group, "");
}

std::optional<std::string> show_group_command(std::string_view group)
{
    return group_command("showgroup", group, ",2");
}

std::optional<std::string> add_item_command(std::string_view program_path, std::string_view title,
                                            std::string_view icon_path, int icon_index)
{
    // The quotes keep a comma in the title from ending that argument. The fixed parts take 16
    // characters, leaving 183 of the 199 usable ones for the three texts and the index.
    std::string text = "[additem(";
    text.append(program_path).append(",\"").append(title).append("\",").append(icon_path);
    text.append(",").append(std::to_string(icon_index)).append(")]");
    return fitting(std::move(text), item_command_buffer_size);
}

std::string close_command()
{
    return "[exitprogman(1)]";
}

}
