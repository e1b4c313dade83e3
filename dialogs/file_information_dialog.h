#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

// The file information dialog (template 10): the path in info_path with its
// size, date and attributes, whether it is an encrypted archive and with
// which cipher, and a one-line description. The marks only show; closed with OK.
namespace dialogs {

bool DATEIINFODLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message,
                      platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// Runs the dialog on info_path modally, parented to `parent`; always 0.
int run_file_information_dialog(platform::ui::WindowHandle parent);

}
