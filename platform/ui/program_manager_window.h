#pragma once

#include "platform/ui/window_system.h"

#include <string_view>

// The layer's stand-in for Program Manager: a hidden top-level window that
// serves DDE conversations with application and topic "PROGMAN" (either may
// be left open by the client) and carries out each execute text through
// platform::desktop_menu::ProgramManagerCommands. Every execute is
// acknowledged, positively when all its commands succeeded; after
// "[exitprogman(...)]" has been acknowledged the window goes away. A
// terminate is answered with a terminate. One per process.
namespace platform::ui {

constexpr std::string_view program_manager_class_name = "Progman";
constexpr std::string_view program_manager_service = "PROGMAN";

// The stand-in's window, made when there is none; none when it cannot be made.
WindowHandle start_program_manager_window();
// None when it is not running.
WindowHandle program_manager_window();

}
