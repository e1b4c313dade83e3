#include "platform/desktop_menu/program_manager_commands.h"

#include "platform/desktop_menu/internal/command_text.h"
#include "platform/desktop_menu/internal/program_group_files.h"
#include "platform/desktop_menu/internal/program_item.h"
#include "platform/text_and_time/charset.h"

#include <array>

namespace platform::desktop_menu {

namespace {

struct KnownCommand {
    std::string_view name;  // lower case; commands ignore case as Program Manager's do
    std::size_t fewest_arguments;
    std::size_t most_arguments;
};

// creategroup(name[,group file]), deletegroup(name), showgroup(name,show command),
// additem(command line[,title[,icon path[,icon index[,x,y,directory,key,minimised,own memory]]]]),
// exitprogman([save groups]).
constexpr std::array<KnownCommand, 5> known_commands = {{
    {"creategroup", 1, 2},
    {"deletegroup", 1, 1},
    {"showgroup", 2, 2},
    {"additem", 1, 10},
    {"exitprogman", 0, 1},
}};

const KnownCommand* known_command(const Command& command)
{
    std::string name = ansi_lower(command.name);
    for (const KnownCommand& known : known_commands)
        if (known.name == name)
            return &known;
    return nullptr;
}

bool is_well_formed(const Command& command)
{
    const KnownCommand* known = known_command(command);
    return known && command.arguments.size() >= known->fewest_arguments
        && command.arguments.size() <= known->most_arguments;
}

// A group needs a name with something visible in it.
bool is_group_name(std::string_view name)
{
    return name.find_first_not_of(" \t") != std::string_view::npos;
}

std::string_view argument(const Command& command, std::size_t index)
{
    return index < command.arguments.size() ? std::string_view(command.arguments[index]) : std::string_view();
}

}

bool ProgramManagerCommands::execute(std::string_view commands)
{
    std::optional<std::vector<Command>> parsed = parse_commands(commands);
    if (!parsed)
        return false;
    for (const Command& command : *parsed)
        if (!is_well_formed(command))
            return false;
    for (const Command& command : *parsed)
        if (!carry_out(command))
            return false;
    return true;
}

bool ProgramManagerCommands::carry_out(const Command& command)
{
    std::string name = ansi_lower(command.name);
    if (name == "creategroup")
        return create_group(command);
    if (name == "deletegroup")
        return delete_group(command);
    if (name == "showgroup")
        return show_group(command);
    if (name == "additem")
        return add_item(command);
    exit_requested_ = true;
    return true;
}

// The group file of the second argument has no counterpart on this desktop.
bool ProgramManagerCommands::create_group(const Command& command)
{
    std::string_view name = argument(command, 0);
    if (!is_group_name(name) || !ProgramGroupFiles(name).create())
        return false;
    current_group_ = std::string(name);
    return true;
}

bool ProgramManagerCommands::delete_group(const Command& command)
{
    std::string_view name = argument(command, 0);
    if (!is_group_name(name))
        return false;
    if (current_group_ && ansi_lower(*current_group_) == ansi_lower(name))
        current_group_.reset();
    return ProgramGroupFiles(name).remove();
}

// Showing, minimising or activating a group window has nothing to do on a
// menu; the group only becomes the current one.
bool ProgramManagerCommands::show_group(const Command& command)
{
    std::string_view name = argument(command, 0);
    if (!is_group_name(name) || !ProgramGroupFiles(name).exists())
        return false;
    current_group_ = std::string(name);
    return true;
}

// The icon index has no counterpart: a PNG holds one picture. Position,
// working directory, shortcut key and the minimised start are not kept.
bool ProgramManagerCommands::add_item(const Command& command)
{
    if (!current_group_)
        return false;
    ProgramItem item{std::string(argument(command, 0)), std::string(argument(command, 1)),
                     std::string(argument(command, 2))};
    ProgramGroupFiles group(*current_group_);
    std::optional<std::string> entry = item_desktop_entry(item, group.category());
    return entry && group.write_entry(item_title(item), *entry);
}

}  // namespace platform::desktop_menu
