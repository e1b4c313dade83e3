#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

// The about dialog (template 3): the program's name, version and icons, and a
// short report on the system taken from system_figures(); closed with OK.
namespace dialogs {

bool ABOUTDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message, platform::ui::WordParam word,
                  platform::ui::LongParam long_parameter);

// Runs the dialog modally, parented to `parent`; always 0.
int run_about_dialog(platform::ui::WindowHandle parent);

}
