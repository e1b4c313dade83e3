/*
 * Runs the modal prompt for a disk whose files were not found. The dialog procedure is a lambda
 * holding a reference to the caller's path: it fills the field from that path and, on OK, writes
 * the confirmed text to it and to the shared source directory. The number passed to end_dialog
 * comes back as the function's result.
 */
#include "installer/disk_dialog.h"

#include "installer/dialog_preparation.h"
#include "installer/install_directories.h"
#include "installer/installer_dialog_controls.h"
#include "installer/installer_texts.h"
#include "installer/installer_window.h"
#include "installer/script_lookups.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"

#include <utility>

namespace installer {

using namespace platform::ui;
namespace id = disk_dialog_id;

namespace {

std::string disk_label(char disk)
{
    std::string value;
    std::string label;
    // The section is searched for the disk's single character as key, and field 2 of the value is
    // the label. Without such an entry the label stays empty.
    if (lookup_value(nullptr, installer_string(string_id::disks_section), std::string(1, disk), value))
        get_field(value, 2, label);
    return label;
}

}

int ask_for_disk(char disk, std::string& path)
{
    auto QZDISKDLG = [disk, &path](WindowHandle dialog, MessageId message, WordParam word, LongParam) -> bool {
        switch (message) {
        case MessageId::InitDialog:
            set_dlg_item_text(dialog, id::disk_label, disk_label(disk));
            // Longer input is refused by the field: the source directory holds no more.
            send_dlg_item_message(dialog, id::path, edit_message::limit_text, path_limit);
            set_dlg_item_text(dialog, id::path, path);
            prepare_dialog(dialog);
            message_beep();
            return true;
        case MessageId::Command:
            if (low_word(word) == id_ok) {
                std::string entered = get_dlg_item_text(dialog, id::path);
                // A refused text leaves the dialog open and both stored directories unchanged,
                // with the focus back in the field for another try.
                if (!path_fits(entered)) {
                    show_path_refused(entered);
                    set_focus(get_dlg_item(dialog, id::path));
                    return true;
                }
                // The copy has to come before the move below, which gives up the contents of
                // entered.
                path = entered;
                install_directories().source_directory = std::move(entered);
                end_dialog(dialog, 2);
            } else if (low_word(word) == id_cancel) {
                end_dialog(dialog, 1);
            }
            return true;
        default:
            return false;
        }
    };
    MessageResult result = dialog_box(id::template_number, get_active_window(), QZDISKDLG);
    // A negative result means the dialog box failed; it becomes 0 to stay apart from Cancel and
    // OK.
    return result < 0 ? 0 : static_cast<int>(result);
}

}
