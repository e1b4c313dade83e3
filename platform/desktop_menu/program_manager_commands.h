#pragma once

#include <string_view>

namespace platform::desktop_menu {

// The command language of Program Manager, carried out on the desktop's
// application menu: a group becomes a submenu, an item a desktop entry, both
// under the user's XDG data and config directories. This is what the layer's
// Program Manager stand-in does with the execute strings it receives.
class ProgramManagerCommands {
public:
    // Carries out one execute string of one or more bracketed commands, for
    // example "[creategroup(Vorlex)][additem(H:\VORLEX\vorlex20,"Vorlex",,0)]".
    // The text is in the Windows character set and names paths in the DOS
    // view. True when every command in it succeeded.
    bool execute(std::string_view commands);

    // True once "[exitprogman(...)]" has been carried out.
    bool exit_requested() const { return exit_requested_; }

private:
    bool exit_requested_ = false;
};

}  // namespace platform::desktop_menu
