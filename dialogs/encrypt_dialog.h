#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

// The encrypt dialog (template 15): the files of the selection list above,
// shown relative to start_directory, the ones to encrypt below; OK makes the
// lower list the selection list with each file's size on disk now and sets
// selection_total (0 when nothing was chosen, and the list stays).
namespace dialogs {

bool ENCRYPTDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message,
                    platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// 0 for OK, 1 for Cancel or when there is no selection list.
int run_encrypt_dialog(platform::ui::WindowHandle parent);

}
