/*
 * Runs the modal dialog in which the user confirms or edits the target directory. The dialog
 * procedure fills in the proposal when the dialog is created, then turns OK and Cancel into the
 * result that dialog_box gives back: 1 once the directory is stored in install_directories(), 0
 * once the user has confirmed the end. A refused path or an unconfirmed cancel ends nothing, so
 * the dialog stays open for another try.
 */
#include "installer/start_dialog.h"

#include "installer/dialog_preparation.h"
#include "installer/install_directories.h"
#include "installer/installer_dialog_controls.h"
#include "installer/installer_texts.h"
#include "installer/installer_window.h"
#include "installer/script_lookups.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"

#include <string>
#include <utility>

namespace installer {

using namespace platform::ui;
namespace id = start_dialog_id;

namespace {

constexpr WordParam system_command_task_list = 0xF130;

void propose_target(WindowHandle dialog)
{
    std::string proposal;
    lookup_dotted(installer_string(string_id::proposed_target), proposal);
    // Typing stops at the longest path the target directory holds.
    send_dlg_item_message(dialog, id::target_directory, edit_message::limit_text, path_limit);
    set_dlg_item_text(dialog, id::target_directory, proposal);
    auto end = static_cast<std::uint16_t>(get_window_text_length(get_dlg_item(dialog, id::target_directory)));
    set_focus(get_dlg_item(dialog, id::target_directory));
    // An empty selection from end to end puts the caret behind the text: with a proposal of 12
    // characters both halves are 12.
    send_dlg_item_message(dialog, id::target_directory, edit_message::set_selection, 0, make_long(end, end));
}

// A directory longer than the target directory holds is refused, not cut:
// the dialog stays open with the field to correct it.
void take_target(WindowHandle dialog)
{
    std::string entered = get_dlg_item_text(dialog, id::target_directory);
    if (!path_fits(entered)) {
        show_path_refused(entered);
        set_focus(get_dlg_item(dialog, id::target_directory));
        return;
    }
    install_directories().target_directory = std::move(entered);
    end_dialog(dialog, 1);
}

void cancel(WindowHandle dialog)
{
    if (confirm_end(string_id::confirm_end))
        end_dialog(dialog, 0);
}

}

MessageResult run_start_dialog(WindowHandle parent)
{
    return dialog_box(id::template_number, parent, QZINSTALLDLG);
}

bool QZINSTALLDLG(WindowHandle dialog, MessageId message, WordParam word, LongParam)
{
    switch (message) {
    case MessageId::InitDialog:
        prepare_dialog(dialog);
        propose_target(dialog);
        // False says that the focus is already set; true would let the dialog manager move it to
        // its own default control.
        return false;
    case MessageId::Command:
        switch (low_word(word)) {
        case id_ok:
            take_target(dialog);
            break;
        case id_cancel:
            cancel(dialog);
            break;
        default:
            break;
        }
        // Commands of the other controls count as handled too, though nothing is done for them.
        return true;
    case MessageId::SystemCommand:
        // The task list does not open while the start dialog is shown.
        return word == system_command_task_list;
    default:
        return false;
    }
}

}
