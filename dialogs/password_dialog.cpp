/*
 * Collects a password in two fields and ends when they agree or on Cancel. Typing, the random key
 * and the default password all go through those fields, and OK reads them back into
 * session_password, so what the fields hold at that moment counts. The F1 timer runs from
 * initialisation until accept() or cancel() stops it. The directory that Cancel returns to is kept
 * in a static, set before the dialog opens.
 */
#include "dialogs/password_dialog.h"

#include "dialogs/default_password.h"
#include "dialogs/help_key_polling.h"
#include "dialogs/key_generator.h"
#include "platform/memory/secret_text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "state/file_entry.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <utility>

namespace dialogs {

using namespace platform::ui;
namespace id = password_dialog_id;

namespace {

// The session password holds 8 characters and the zero; the confirmation's buffer is 256 bytes.
constexpr int password_buffer = 9;
constexpr int confirmation_buffer = 256;

std::string& saved_directory()
{
    static std::string directory;
    return directory;
}

platform::SecretText field_text(WindowHandle dialog, int control, int buffer)
{
    return platform::SecretText::taken_from(get_dlg_item_text(dialog, control, buffer));
}

bool initialise(WindowHandle dialog)
{
    // With an archive as input a new random key could not match the one it was made with, so that
    // button is disabled, and the default is not offered either. Otherwise the default is offered
    // unless it is empty.
    if (state::operation_state().input_is_archive) {
        enable_window(get_dlg_item(dialog, id::make_key), false);
        enable_window(get_dlg_item(dialog, id::use_default), false);
    }
    if (user_password().empty())
        enable_window(get_dlg_item(dialog, id::use_default), false);
    start_help_key_polling(dialog);
    return true;
}

void refuse(WindowHandle dialog, int message)
{
    state::show_message(message);
    set_focus(get_dlg_item(dialog, id::password));
}

bool accept(WindowHandle dialog)
{
    // This is a reference to the shared state, so session_password is overwritten by every OK,
    // even one that is then refused.
    platform::SecretText& password = state::operation_state().session_password;
    password = field_text(dialog, id::password, password_buffer);
    // The larger buffer lets extra characters count in the comparison: ten characters typed in
    // both fields read back as 8 and 10 and are refused as different.
    platform::SecretText confirmation = field_text(dialog, id::confirmation, confirmation_buffer);
    if (password.empty()) {
        refuse(dialog, state::message::password_missing);
    } else if (password == confirmation) {
        stop_help_key_polling(dialog);
        end_dialog(dialog, 0);
    } else if (!confirmation.empty() || get_focus() == get_dlg_item(dialog, id::confirmation)) {
        // Reached with a differing confirmation, or with an empty one when the focus is already in
        // that field, so that Enter there reports the mismatch instead of setting the same focus
        // again.
        refuse(dialog, state::message::passwords_differ);
    } else {
        // Enter in the password field moves on to the confirmation.
        set_focus(get_dlg_item(dialog, id::confirmation));
    }
    return true;
}

bool make_new_key(WindowHandle dialog)
{
    platform::SecretText& password = state::operation_state().session_password;
    password = make_key();
    // The key's 8 characters just fit the password field's buffer of 9, so OK reads the whole key
    // back.
    for (int field : { id::generated_key, id::password, id::confirmation })
        set_dlg_item_text(dialog, field, password.text());
    set_focus(get_dlg_item(dialog, id::ok));
    return true;
}

bool fill_in_default(WindowHandle dialog)
{
    set_dlg_item_text(dialog, id::password, user_password().text());
    set_dlg_item_text(dialog, id::confirmation, user_password().text());
    // An earlier generated key would no longer match the two fields.
    set_dlg_item_text(dialog, id::generated_key, "");
    // This is only a notice; the fields stay filled and OK can still accept them.
    if (user_password() != stored_user_password())
        state::show_notice(state::message::user_password_differs);
    set_focus(get_dlg_item(dialog, id::ok));
    return true;
}

bool cancel(WindowHandle dialog)
{
    // An empty directory means that there is nothing to return to.
    if (!saved_directory().empty())
        state::change_directory(saved_directory());
    stop_help_key_polling(dialog);
    end_dialog(dialog, 1);
    return true;
}

bool on_command(WindowHandle dialog, int command)
{
    switch (command) {
    case id::ok:
        return accept(dialog);
    case id::make_key:
        return make_new_key(dialog);
    case id::use_default:
        return fill_in_default(dialog);
    case id::cancel:
        return cancel(dialog);
    case id::help:
        show_help_topic(dialog, id::help_context);
        return true;
    default:
        return false;
    }
}

}

bool PASSDLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam)
{
    switch (message) {
    case MessageId::InitDialog:
        return initialise(dialog);
    case MessageId::Timer:
        return poll_help_key(dialog, static_cast<unsigned>(word), id::help_context);
    case MessageId::Command:
        return on_command(dialog, static_cast<int>(word));
    default:
        return false;
    }
}

int run_password_dialog(WindowHandle parent, std::string directory)
{
    saved_directory() = std::move(directory);
    // Any result other than 0 counts as cancelled, not just the 1 that cancel() gives.
    return dialog_box(id::template_number, parent, PASSDLGPROC) == 0 ? 0 : 1;
}

}
