#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"
#include "platform/ui/window_system.h"

#include <optional>
#include <string>

// The main window (class VORLEX20): a small fixed-size top-level window with
// the menu, holding the main dialog. It routes menu commands to the main
// dialog, shows the help line of the highlighted menu item, writes its
// position when it closes and ends the program when it is destroyed.
namespace shell {

constexpr const char* main_window_class = "VORLEX20";

platform::ui::MessageResult WNDPROC(platform::ui::WindowHandle window, platform::ui::MessageId message,
                                    platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// Registers the class once per process; false when that fails.
bool register_main_window_class();

// The start-up up to the shown window (steps 1 to 10 of the program's
// start): the gauge class, the accelerator table, the window at its saved
// position, the list font; the command-line file (a host path) goes to the
// main dialog in its DOS form once the window is shown, or gives message
// open_failed when it has none. Empty when the program cannot start.
platform::ui::WindowHandle start_main_window(const std::optional<std::string>& command_line_argument,
                                             platform::ui::Show show);

// The one message loop: accelerators, then the main dialog, then dispatch.
// Returns the quit code.
int run_message_loop();

platform::ui::WindowHandle main_window();
platform::ui::WindowHandle main_dialog();

// The string shown in the status line for a menu-select message.
int menu_help_string(platform::ui::WordParam item, platform::ui::LongParam long_parameter);

}
