#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

// The decrypt dialog (template 13): the members of the archive in input_path
// above, the ones to extract below; OK makes the lower list the selection
// list (member names, stored sizes) and sets selection_total and CD.
namespace dialogs {

namespace decrypt_dialog_id {
constexpr int template_number = 13;
constexpr int archive = 225;
constexpr int members = 303;
constexpr int chosen_members = 304;
constexpr int create_directories = 285;
constexpr int help = 998;
constexpr int help_context = 109;
}

bool DECRYPTDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message,
                    platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// 0 for OK, 1 for Cancel.
int run_decrypt_dialog(platform::ui::WindowHandle parent);

}
