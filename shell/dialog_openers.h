#pragma once

#include "platform/ui/handles.h"

#include <functional>

// The dialogs that the main dialog opens, one opener each, filled by the
// program's start (and by tests with stand-ins). Each runs its dialog
// modally with the given parent and returns the dialog's result.
namespace shell {

using DialogOpener = std::function<int(platform::ui::WindowHandle parent)>;

struct DialogOpeners {
    DialogOpener setup;                // template 8
    DialogOpener password;             // template 2: 0 when session_password is set
    DialogOpener user_password;        // template 16
    DialogOpener about;                // template 3
    DialogOpener file_information;     // template 10, on info_path
    DialogOpener output_directory;     // template 12: 0 fits, 1 does not fit, 2 cancelled
    DialogOpener file_selection;       // template 9
    DialogOpener encrypt_selection;    // template 15: 0 for OK
    DialogOpener wipe_selection;       // template 14: 0 for OK
    DialogOpener decrypt;              // template 13: 0 for OK
    DialogOpener progress;             // template 7
};

DialogOpeners& dialog_openers();

// The program's own dialogs, as the start-up installs them.
DialogOpeners program_dialog_openers();

}
