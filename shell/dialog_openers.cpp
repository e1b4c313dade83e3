/*
 * Keeps the one set of dialog openers that the main dialog calls through, and builds the set that
 * runs the program's own dialogs. The two are separate: program_dialog_openers only returns a
 * filled set, and the caller must assign it to dialog_openers() before a dialog can open. Until
 * then the shared openers are empty functions.
 */
#include "shell/dialog_openers.h"

#include "dialogs/about_dialog.h"
#include "dialogs/decrypt_dialog.h"
#include "dialogs/encrypt_dialog.h"
#include "dialogs/file_information_dialog.h"
#include "dialogs/file_selection_dialog.h"
#include "dialogs/output_directory_dialog.h"
#include "dialogs/password_dialog.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/setup_dialog.h"
#include "dialogs/user_password_dialog.h"
#include "dialogs/wipe_dialog.h"
#include "shell/main_dialog.h"

namespace shell {

DialogOpeners& dialog_openers()
{
    static DialogOpeners openers;
    return openers;
}

DialogOpeners program_dialog_openers()
{
    DialogOpeners openers;
    openers.setup = dialogs::run_setup_dialog;
    // The password dialog's Cancel returns to the directory the output directory dialog started from.
    openers.password = [](platform::ui::WindowHandle parent) {
        // The directory is looked up each time the dialog opens, not when the openers are built,
        // so it is the one saved by then.
        return dialogs::run_password_dialog(parent, dialogs::output_directory_values().saved_directory);
    };
    openers.user_password = dialogs::run_user_password_dialog;
    openers.about = dialogs::run_about_dialog;
    openers.file_information = dialogs::run_file_information_dialog;
    openers.output_directory = dialogs::run_output_directory_dialog;
    // The selection dialog shares the pattern of the main dialog's lists.
    openers.file_selection = [](platform::ui::WindowHandle parent) {
        // Wrapped because the dialog takes a second argument; file_mask() is called at each
        // opening and so gives the pattern then in force.
        return dialogs::run_file_selection_dialog(parent, file_mask());
    };
    openers.encrypt_selection = dialogs::run_encrypt_dialog;
    openers.wipe_selection = dialogs::run_wipe_dialog;
    openers.decrypt = dialogs::run_decrypt_dialog;
    openers.progress = dialogs::run_progress_dialog;
    return openers;
}

}
