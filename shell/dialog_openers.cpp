#include "shell/dialog_openers.h"

#include "dialogs/decrypt_dialog.h"
#include "dialogs/progress_dialog.h"

namespace shell {

namespace {

// A dialog still to come: shows nothing and answers as its Cancel would.
DialogOpener not_yet_built(int cancelled)
{
    return [cancelled](platform::ui::WindowHandle) { return cancelled; };
}

}

DialogOpeners& dialog_openers()
{
    static DialogOpeners openers;
    return openers;
}

DialogOpeners program_dialog_openers()
{
    DialogOpeners openers;
    // Setup, passwords, about, file information, output directory and the selection dialogs arrive with their own work.
    openers.setup = not_yet_built(0);
    openers.password = not_yet_built(1);
    openers.user_password = not_yet_built(1);
    openers.about = not_yet_built(0);
    openers.file_information = not_yet_built(0);
    openers.output_directory = not_yet_built(2);
    openers.file_selection = not_yet_built(1);
    openers.encrypt_selection = not_yet_built(1);
    openers.wipe_selection = not_yet_built(1);
    openers.decrypt = dialogs::run_decrypt_dialog;
    openers.progress = dialogs::run_progress_dialog;
    return openers;
}

}
