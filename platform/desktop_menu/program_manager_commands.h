#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::desktop_menu {

struct Command;

// The command language of Program Manager, carried out on the desktop's
// application menu: a group becomes a submenu, an item a desktop entry, both
// under the user's XDG data and config directories. This is what the layer's
// Program Manager stand-in does with the execute strings it receives.
class ProgramManagerCommands {
public:
    // Carries out one execute string of one or more bracketed commands, for
    // example "[creategroup(Vorlex)][additem(H:\VORLEX\vorlex20,"Vorlex",,0)]".
    // The text is in the Windows character set and names paths in the DOS
    // view. True when every command in it succeeded. Text that is not a row
    // of known commands with fitting arguments changes nothing; otherwise the
    // commands are carried out in order up to the first that fails.
    bool execute(std::string_view commands);

    // True once "[exitprogman(...)]" has been carried out.
    bool exit_requested() const { return exit_requested_; }

    // The group that additem puts its items into (Windows character set);
    // nullopt until a group has been created or shown.
    const std::optional<std::string>& current_group() const { return current_group_; }

private:
    bool carry_out(const Command& command);
    bool create_group(const Command& command);
    bool delete_group(const Command& command);
    bool show_group(const Command& command);
    bool add_item(const Command& command);

    bool exit_requested_ = false;
    std::optional<std::string> current_group_;
};

}  // namespace platform::desktop_menu
