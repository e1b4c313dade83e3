#include "platform/desktop_menu/program_manager_commands.h"

namespace platform::desktop_menu {

bool ProgramManagerCommands::execute(std::string_view commands)
{
    if (commands.find("[exitprogman(") != std::string_view::npos) {
        exit_requested_ = true;
        return true;
    }
    return false;
}

}  // namespace platform::desktop_menu
