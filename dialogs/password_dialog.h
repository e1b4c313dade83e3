#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <string>

// The password dialog (template 2, resources/vorlex20/dialogs/2.dlg): the
// password of an encryption or decryption, typed twice, made at random or
// taken from the default password. It becomes session_password.
namespace dialogs {

namespace password_dialog_id {
constexpr int template_number = 2;
constexpr unsigned help_context = 117;

constexpr int password = 231;
constexpr int confirmation = 232;
constexpr int generated_key = 233;
constexpr int ok = 1;
constexpr int use_default = 226;
constexpr int make_key = 205;
constexpr int cancel = 2;
constexpr int help = 998;
}

bool PASSDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message, platform::ui::WordParam word,
                 platform::ui::LongParam long_parameter);

// 0: session_password holds the confirmed password. 1: cancelled, and
// `saved_directory` (the directory that was current when the output
// directory dialog opened) is the current directory again.
int run_password_dialog(platform::ui::WindowHandle parent, std::string saved_directory);

}
