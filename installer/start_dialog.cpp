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

namespace installer {

using namespace platform::ui;
namespace id = start_dialog_id;

namespace {

constexpr WordParam system_command_task_list = 0xF130;

void propose_target(WindowHandle dialog)
{
    std::string proposal;
    lookup_dotted(installer_string(string_id::proposed_target), proposal);
    set_dlg_item_text(dialog, id::target_directory, proposal);
    auto end = static_cast<std::uint16_t>(get_window_text_length(get_dlg_item(dialog, id::target_directory)));
    set_focus(get_dlg_item(dialog, id::target_directory));
    send_dlg_item_message(dialog, id::target_directory, edit_message::set_selection, 0, make_long(end, end));
}

void take_target(WindowHandle dialog)
{
    install_directories().target_directory =
        get_dlg_item_text(dialog, id::target_directory, static_cast<int>(target_directory_limit) + 1);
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
        return true;
    case MessageId::SystemCommand:
        // The task list does not open while the start dialog is shown.
        return word == system_command_task_list;
    default:
        return false;
    }
}

}
