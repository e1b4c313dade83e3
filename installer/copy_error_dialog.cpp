/*
 * Builds the message for a failed copy and shows it in a dialog with three answers.
 * compose_copy_error puts the text together from the string resources, and report_copy_error runs
 * the dialog and returns the button's answer as a number from copy_error_answer.
 */
#include "installer/copy_error_dialog.h"

#include "installer/dialog_preparation.h"
#include "installer/free_space.h"
#include "installer/installer_dialog_controls.h"
#include "installer/installer_texts.h"

#include "resources/install/install_resources.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"

#include <cstdio>

namespace installer {

using namespace platform::ui;

namespace {

constexpr int write_error = 29;
constexpr int highest_numbered_code = 32;
// Below this many free bytes a write error is taken for a full drive.
constexpr std::int64_t nearly_full = 50000;

// Looks for a text of the code's own first. Without one, codes above 32 share the network text,
// and the others have their number put into the general pattern.
std::string code_text(int code)
{
    if (auto text = resources::install::strings().load(string_id::dos_error + code))
        return *text;
    if (code > highest_numbered_code)
        return installer_string(string_id::network_error);
    const std::string pattern = installer_string(string_id::dos_error);
    // The first snprintf only measures the length; the second gets one byte more for the
    // terminating zero, which the string has room for.
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, pattern.c_str(), code)), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern.c_str(), code);
    return text;
}

}

std::string compose_copy_error(int code, std::string_view path)
{
    std::string text = code_text(code);
    text += '\n';
    // Free space is queried only for code 29: 49999 free bytes add the advice, 50000 do not.
    if (code == write_error && target_drive_free_bytes() < nearly_full)
        text += installer_string(string_id::disk_space_low);
    text += path;
    return text;
}

int report_copy_error(int code, std::string_view path)
{
    std::string text = compose_copy_error(code, path);
    auto QZERRORDLG = [&text](WindowHandle dialog, MessageId message, WordParam word, LongParam) -> bool {
        switch (message) {
        case MessageId::InitDialog:
            set_dlg_item_text(dialog, copy_error_id::text, text);
            prepare_dialog(dialog);
            return true;
        case MessageId::Command:
            switch (low_word(word)) {
            case id_abort:
                end_dialog(dialog, copy_error_answer::abort);
                break;
            case id_retry:
                end_dialog(dialog, copy_error_answer::retry);
                break;
            case id_ignore:
                end_dialog(dialog, copy_error_answer::ignore);
                break;
            default:
                break;
            }
            return true;
        default:
            return false;
        }
    };
    MessageResult result = dialog_box(copy_error_id::template_number, get_active_window(), QZERRORDLG);
    // A negative result is no button's answer; taking it as abort keeps a dialog that cannot be
    // shown from causing endless retries.
    return result < 0 ? copy_error_answer::abort : static_cast<int>(result);
}

}
