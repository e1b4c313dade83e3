/*
 * Runs the dialog that sets the program-wide user_password() and can have it stored. Commands pass
 * from the dialog procedure to on_command, whose OK and Save handlers both read the edit field
 * through typed_password. The help key polling begun at InitDialog is stopped by OK and Cancel
 * just before they end the dialog, while Save and the show command leave both running.
 */
#include "dialogs/user_password_dialog.h"

#include "dialogs/default_password.h"
#include "dialogs/help_key_polling.h"
#include "platform/memory/secret_text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "state/messages.h"

namespace dialogs {

using namespace platform::ui;
namespace id = user_password_dialog_id;

namespace {

// 31 characters and the terminating zero.
constexpr int typed_buffer = 32;

// The typed password, or nothing after message 1 with the focus back in the field.
platform::SecretText typed_password(WindowHandle dialog)
{
    platform::SecretText typed = platform::SecretText::taken_from(get_dlg_item_text(dialog, id::password, typed_buffer));
    if (typed.empty()) {
        state::show_message(state::message::password_missing);
        set_focus(get_dlg_item(dialog, id::password));
    }
    return typed;
}

bool accept(WindowHandle dialog)
{
    // Enter in the edit field does nothing; only OK itself closes.
    if (get_focus() != get_dlg_item(dialog, id::ok))
        return true;
    platform::SecretText typed = typed_password(dialog);
    // An empty field still counts as a handled command: true goes back and the dialog stays open
    // for another try.
    if (typed.empty())
        return true;
    // A password shorter than the limit is taken whole, since substr stops at the end of the text.
    user_password().assign(typed.text().substr(0, default_password_length));
    set_dlg_item_text(dialog, id::current_password, user_password().text());
    stop_help_key_polling(dialog);
    end_dialog(dialog, 0);
    return true;
}

bool save(WindowHandle dialog)
{
    platform::SecretText typed = typed_password(dialog);
    if (typed.empty())
        return true;
    // The result is itself the number of the message to show, so every outcome is reported, after
    // the current password field has been refreshed.
    int result = store_default_password(typed.text());
    set_dlg_item_text(dialog, id::current_password, user_password().text());
    state::show_message(result);
    return true;
}

bool show_current(WindowHandle dialog)
{
    set_dlg_item_text(dialog, id::current_password, user_password().text());
    // The edit field is filled too, so a following OK or Save takes the current password unless
    // the user changes it.
    set_dlg_item_text(dialog, id::password, user_password().text());
    return true;
}

bool cancel(WindowHandle dialog)
{
    stop_help_key_polling(dialog);
    end_dialog(dialog, 1);
    return true;
}

bool on_command(WindowHandle dialog, int command)
{
    switch (command) {
    case id::ok:
        return accept(dialog);
    case id::save:
        return save(dialog);
    case id::show_current:
        return show_current(dialog);
    case id::cancel:
        return cancel(dialog);
    default:
        return false;
    }
}

}

bool USERPASSWDDLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam)
{
    switch (message) {
    case MessageId::InitDialog:
        start_help_key_polling(dialog);
        return true;
    case MessageId::Timer:
        return poll_help_key(dialog, static_cast<unsigned>(word), id::help_context);
    case MessageId::Command:
        return on_command(dialog, static_cast<int>(word));
    default:
        return false;
    }
}

int run_user_password_dialog(WindowHandle parent)
{
    // Only the 0 that accept passes to end_dialog counts as OK; every other result becomes 1.
    return dialog_box(id::template_number, parent, USERPASSWDDLGPROC) == 0 ? 0 : 1;
}

}
