#pragma once

#include "platform/ui/handles.h"

#include <cstdint>
#include <string_view>

// WinHelp: shows a topic of a help file (help_file.h) in the help viewer.
namespace platform::ui {

namespace help_command {
constexpr unsigned context = 1;   // data: the context number
constexpr unsigned quit = 2;      // close the viewer
constexpr unsigned index = 3;     // the contents topic
}

// The path is a DOS path. A file or topic that cannot be found is reported in
// the viewer itself, in German, and gives false; an unknown command gives false.
bool win_help(WindowHandle owner, std::string_view help_file_path, unsigned command, std::uint32_t data);

// The help viewer as a program of its own: shows the file's contents topic
// and returns when the user has closed the viewer. False when the file could
// not be shown; the viewer then says why, and is waited for all the same.
bool show_help_until_closed(std::string_view help_file_path);

}
