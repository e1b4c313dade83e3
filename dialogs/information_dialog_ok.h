#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

// The command handling of the dialogs that only inform (about, file
// information): OK, or Enter, ends the dialog with 0; every other command is
// left to the dialog manager.
namespace dialogs {

bool end_on_ok(platform::ui::WindowHandle dialog, platform::ui::WordParam command);

}
