/*
 * Offers the files of the selection list for choosing and makes the chosen ones the new selection
 * list. Lines go into the upper list at opening and are read back from the lower list on OK. The
 * shared chooser handles the timer, the remaining commands and the ending of the dialog, while
 * this code adds the path fields and the transfer.
 */
#include "dialogs/encrypt_dialog.h"

#include "dialogs/encrypt_dialog_controls.h"
#include "dialogs/selection_transfer.h"
#include "dialogs/two_list_chooser.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "state/operation_state.h"
#include "state/selection_list.h"
#include "state/shorten_path.h"

namespace dialogs {

using namespace platform::ui;
namespace id = encrypt_dialog_id;

namespace {

TwoListChooser& chooser()
{
    static TwoListChooser files(id::offered_files, id::chosen_files, id::help_context,
                                LineDoubleClick::ShowFileInformation);
    return files;
}

bool initialise(WindowHandle dialog)
{
    chooser().start(dialog);
    // With nothing to offer, the dialog sends itself a Cancel, so it closes through on_command and
    // run_encrypt_dialog returns 1.
    if (list_from_selection(chooser().upper_list(), ShownPath::Relative) == 0) {
        send_message(dialog, MessageId::Command, id::cancel, 0);
        return true;
    }
    const state::OperationState& state = state::operation_state();
    set_dlg_item_text(dialog, id::output_name, platform::oem_to_ansi(state.output_name));
    // Converted before it is shortened, so the limit of 30 applies to the text as shown.
    set_dlg_item_text(dialog, id::start_directory,
                      state::shorten_path(platform::oem_to_ansi(state.start_directory), id::shown_start_limit));
    return true;
}

// The lower list becomes the selection list, with the sizes the files have now.
void finish()
{
    chooser().reset();
    StandardCursor saved = set_cursor(StandardCursor::Wait);
    state::OperationState& state = state::operation_state();
    // On 0 the selection list still holds the offered files; summing it would count files nobody
    // chose.
    if (selection_from_list(chooser().lower_list(), SizeSource::Query) != 0)
        state.selection_total = state::sum_selection();
    else
        state.selection_total = 0;
    set_cursor(saved);
    // Comes last because the lower list has to be read while the dialog exists.
    chooser().end(0);
}

bool on_command(int command, int notification)
{
    switch (command) {
    case id::ok:
        finish();
        return true;
    case id::cancel:
        // No transfer takes place, so the selection list and its total stay as they were.
        chooser().end(1);
        return true;
    default:
        return chooser().on_command(command, notification);
    }
}

}

bool ENCRYPTDLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam long_parameter)
{
    switch (message) {
    case MessageId::InitDialog:
        return initialise(dialog);
    case MessageId::Timer:
        return chooser().on_timer(static_cast<unsigned>(word));
    case MessageId::Command:
        return on_command(static_cast<int>(word), notification_code(long_parameter));
    default:
        return false;
    }
}

int run_encrypt_dialog(WindowHandle parent)
{
    return dialog_box(id::template_number, parent, ENCRYPTDLGPROC) == 0 ? 0 : 1;
}

}
