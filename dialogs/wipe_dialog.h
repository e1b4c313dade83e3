#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

// The wipe dialog (template 14): the files of the selection list above with
// their full paths, the ones to destroy below, and whether directories left
// empty are removed (RD, for this run of the program only). OK with files
// below makes them the selection list, with each file's size on disk now.
namespace dialogs {

bool WIPEDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message,
                 platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// 0 for OK with files to wipe; 1 for Cancel, for OK with none, or when there is no selection list.
int run_wipe_dialog(platform::ui::WindowHandle parent);

}
