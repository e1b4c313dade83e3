/*
 * Shows the settings in the setup dialog and takes them back on OK or Save. Both go through
 * read_dialog, which writes straight into the shared settings before the extension is checked, so
 * a refusal leaves the dialog open with the new values already in memory. Help key polling starts
 * with the dialog and is stopped on both ways out.
 */
#include "dialogs/setup_dialog.h"

#include "dialogs/help_key_polling.h"
#include "platform/ui/dialogs.h"
#include "state/messages.h"
#include "state/settings.h"

#include <array>
#include <utility>

namespace dialogs {

using namespace platform::ui;
namespace id = setup_dialog_id;

namespace {

// The extension buffer holds three characters and the terminating zero.
constexpr int extension_buffer = 4;

// Pairs each check box with its settings member, so that initialise and read_dialog work from the
// same table; a new check box needs just one more row and a larger array size.
std::array<std::pair<int, int state::Settings::*>, 11> check_boxes()
{
    return { { { id::only_delete, &state::Settings::DO },
               { id::remove_directories, &state::Settings::RD },
               { id::create_directories, &state::Settings::CD },
               { id::encrypt_without_dialog, &state::Settings::NPC },
               { id::wipe_without_dialog, &state::Settings::NPW },
               { id::network_drives, &state::Settings::UN },
               { id::dos_matching, &state::Settings::MD },
               { id::multitasking, &state::Settings::MT },
               { id::append_extension, &state::Settings::EX },
               { id::ask_before_wipe, &state::Settings::PW },
               { id::ask_before_overwrite, &state::Settings::PO } } };
}

bool initialise(WindowHandle dialog)
{
    const state::Settings& settings = state::settings();
    for (auto [control, flag] : check_boxes())
        check_dlg_button(dialog, control, settings.*flag != 0 ? 1 : 0);
    set_dlg_item_text(dialog, id::extension, settings.EXT);
    start_help_key_polling(dialog);
    return true;
}

// The check boxes take effect before the extension is looked at, and stay in
// effect when it is then refused.
void read_dialog(WindowHandle dialog)
{
    state::Settings& settings = state::settings();
    // Stored as exactly 0 or 1, whatever nonzero value the button reports.
    for (auto [control, flag] : check_boxes())
        settings.*flag = is_dlg_button_checked(dialog, control) != 0 ? 1 : 0;
    settings.EXT = get_dlg_item_text(dialog, id::extension, extension_buffer);
}

bool accept(WindowHandle dialog)
{
    read_dialog(dialog);
    if (!state::extension_is_valid(state::settings().EXT)) {
        state::show_notice(state::message::invalid_extension);
        // True means the command was handled, not that the extension was accepted; the dialog
        // stays open for a correction.
        return true;
    }
    stop_help_key_polling(dialog);
    end_dialog(dialog, 0);
    return true;
}

// Leaves the dialog open whether or not saving succeeds; only OK and Cancel end it.
bool save(WindowHandle dialog)
{
    read_dialog(dialog);
    if (!state::save_settings())
        state::show_notice(state::message::invalid_extension);
    return true;
}

// Reads nothing from the controls, so edits made since the last OK or Save are lost with the
// dialog, while values that Save took over stay in effect.
bool cancel(WindowHandle dialog)
{
    // Only a refused OK or Save can have left an invalid extension in memory.
    if (!state::extension_is_valid(state::settings().EXT))
        state::reload_extension();
    stop_help_key_polling(dialog);
    end_dialog(dialog, 0);
    return true;
}

bool on_command(WindowHandle dialog, int command)
{
    switch (command) {
    case id::ok:
        return accept(dialog);
    case id::save:
        return save(dialog);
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

// Returns true for a message it handled and false for the rest; for a timer, poll_help_key
// decides.
bool SETUPDLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam)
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

int run_setup_dialog(WindowHandle parent)
{
    dialog_box(id::template_number, parent, SETUPDLGPROC);
    return 0;
}

}
