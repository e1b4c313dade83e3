#pragma once

#include "platform/ui/handles.h"

#include <cstdint>

// F1 in a modal dialog that offers help: the accelerator table works only in
// the main window, so each such dialog polls the key on a timer and asks for
// its own help topic while F1 is held and the dialog is the active window.
namespace dialogs {

constexpr unsigned help_key_timer = 332;
constexpr unsigned help_key_period_milliseconds = 50;
// The Help button of every dialog that offers help.
constexpr int help_button = 998;

// When the dialog opens.
void start_help_key_polling(platform::ui::WindowHandle dialog);
// When it closes.
void stop_help_key_polling(platform::ui::WindowHandle dialog);
// On every timer tick of the dialog: false when `timer` is not help_key_timer;
// otherwise F1 is looked at and the answer is true.
bool poll_help_key(platform::ui::WindowHandle dialog, unsigned timer, std::uint32_t help_context);
// The Help button and F1 open the same topic.
void show_help_topic(platform::ui::WindowHandle dialog, std::uint32_t help_context);

}
