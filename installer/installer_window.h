#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <cstdint>
#include <string_view>

// The installer window: invisible, the parent of the start and progress
// dialogs, the receiver of the request to end the installation (command 7,
// posted by F3 and by the progress dialog's Cancel). And the installer's
// messages, which are message boxes without an owner.
namespace installer {

constexpr platform::ui::WordParam end_installation_command = 7;

// The class is identified by the integer atom 1, not by a name.
constexpr const char* installer_window_class_name = "#1";

bool register_installer_window_class();
// Makes the (never shown) window; false when it cannot be made.
bool create_installer_window();
platform::ui::WindowHandle installer_window();

platform::ui::MessageResult APPWNDPROC(platform::ui::WindowHandle window, platform::ui::MessageId message,
                                       platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// Asks the string (Yes, No; No the default) with the caption "Installationsfehler"; true for Yes.
bool confirm_end(int string_id);
// Tells the string (OK) with the caption "Installationsfehler".
void show_warning(int string_id);
// Tells that `path` is longer than path_limit and is not taken (OK, caption
// "Installationsfehler"); the text names the path.
void show_path_refused(std::string_view path);
// Tells the string (OK) with the caption "Vorlex Installation"; `exclamation` adds the icon.
void show_installer_message(int string_id, bool exclamation);

// Handles every message waiting for the installer without waiting for more;
// F3 pressed becomes command 7 to the installer window instead. False when a
// quit request was among them (it is taken from the queue too).
bool pump_pending_messages();

}
