#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

// The user password dialog (template 16, resources/vorlex20/dialogs/16.dlg):
// sets the default password for this run (OK) or also stores it (Save).
namespace dialogs {

namespace user_password_dialog_id {
constexpr int template_number = 16;
constexpr unsigned help_context = 135;

constexpr int password = 231;
constexpr int current_password = 262;
constexpr int ok = 1;
constexpr int save = 227;
constexpr int show_current = 228;
constexpr int cancel = 2;
}

bool USERPASSWDDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message,
                       platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// 0 (OK) or 1 (Cancel); user_password keeps what OK or Save set.
int run_user_password_dialog(platform::ui::WindowHandle parent);

}
