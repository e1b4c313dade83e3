#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

// The start dialog: the target directory, proposed by the setup script.
namespace installer {

// 1: OK, `target_directory` holds the entered directory (at most path_limit
// characters; a longer one is refused with a message and the dialog stays);
// 0: cancelled and the end confirmed; -1: the dialog could not be shown.
platform::ui::MessageResult run_start_dialog(platform::ui::WindowHandle parent);

bool QZINSTALLDLG(platform::ui::WindowHandle dialog, platform::ui::MessageId message, platform::ui::WordParam word,
                  platform::ui::LongParam long_parameter);

}
