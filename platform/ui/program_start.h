#pragma once

#include "platform/ui/window_system.h"

#include <string_view>

// Starting another program by its command line (WinExec). This desktop has
// one program that can be started so: Program Manager, whose stand-in is a
// hidden window of the layer in this process (program_manager_window.h).
// Nothing else is started, and no text ever reaches a shell.
namespace platform::ui {

// Results below 32 are failures, with the old numbers.
namespace start_result {
constexpr unsigned out_of_memory = 0;
constexpr unsigned file_not_found = 2;
// The stand-in's answer: started, or already running.
constexpr unsigned started = 32;
}

// "PROGMAN" or "PROGMAN.EXE" (any letter case, arguments after a blank left
// aside) starts the Program Manager stand-in, unless it runs already; it
// answers initiates as soon as this returns. The show command is not used:
// the stand-in has no face on this desktop. Any other program gives
// file_not_found.
unsigned start_program(std::string_view command_line, Show show);

}
