/*
 * Lets the user pick files from the selection list and turns the picked ones into the new
 * selection. InitDialog fills the upper list, the shared chooser handles the moves between the
 * lists, and finish reads the lower list back on OK. Commands that the dialog does not handle
 * itself go on to the chooser, as do timer ticks.
 */
#include "dialogs/wipe_dialog.h"

#include "dialogs/selection_transfer.h"
#include "dialogs/two_list_chooser.h"
#include "dialogs/wipe_dialog_controls.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "state/operation_state.h"
#include "state/selection_list.h"
#include "state/settings.h"

namespace dialogs {

using namespace platform::ui;
namespace id = wipe_dialog_id;

namespace {

TwoListChooser& chooser()
{
    // One chooser serves every run of the dialog, so state from an earlier run lasts until start
    // clears it.
    static TwoListChooser files(id::offered_files, id::chosen_files, id::help_context,
                                LineDoubleClick::ShowFileInformation);
    return files;
}

bool initialise(WindowHandle dialog)
{
    chooser().start(dialog);
    check_dlg_button(dialog, id::remove_empty_directories, state::settings().RD != 0 ? 1 : 0);
    // With nothing to offer, the dialog sends itself Cancel, which ends it with 1 through
    // on_command.
    if (list_from_selection(chooser().upper_list(), ShownPath::Full) == 0)
        send_message(dialog, MessageId::Command, id::cancel, 0);
    return true;
}

// Nothing below: ends as Cancel does, and neither the selection list nor RD changes.
void finish(WindowHandle dialog)
{
    if (list_get_count(chooser().lower_list()) <= 0) {
        chooser().end(1);
        return;
    }
    chooser().reset();
    StandardCursor saved = set_cursor(StandardCursor::Wait);
    selection_from_list(chooser().lower_list(), SizeSource::Query);
    // The total must be taken after selection_from_list, because it sums the selection just
    // rebuilt.
    state::operation_state().selection_total = state::sum_selection();
    set_cursor(saved);
    state::settings().RD = is_dlg_button_checked(dialog, id::remove_empty_directories) ? 1 : 0;
    chooser().end(0);
}

bool on_command(WindowHandle dialog, int command, int notification)
{
    switch (command) {
    case id::ok:
        finish(dialog);
        return true;
    case id::cancel:
        chooser().end(1);
        return true;
    // A click needs no action here, as the state of the box is read only in finish.
    case id::remove_empty_directories:
        return true;
    default:
        return chooser().on_command(command, notification);
    }
}

}

bool WIPEDLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam long_parameter)
{
    switch (message) {
    case MessageId::InitDialog:
        return initialise(dialog);
    case MessageId::Timer:
        return chooser().on_timer(static_cast<unsigned>(word));
    case MessageId::Command:
        return on_command(dialog, static_cast<int>(word), notification_code(long_parameter));
    default:
        return false;
    }
}

int run_wipe_dialog(WindowHandle parent)
{
    return dialog_box(id::template_number, parent, WIPEDLGPROC) == 0 ? 0 : 1;
}

}
