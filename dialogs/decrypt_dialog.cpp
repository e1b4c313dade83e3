/*
 * Lets the user pick archive members from one list into another and hands the pick to the
 * operation state. Opening the dialog runs the engine's listing, whose lines reach the upper list
 * through a callback; commands not handled here go to the shared chooser. OK and Cancel both reset
 * the chooser and stop the help key polling before the dialog ends, but only OK writes back the
 * selection, its total and the CD setting.
 */
#include "dialogs/decrypt_dialog.h"

#include "dialogs/help_key_polling.h"
#include "dialogs/list_font.h"
#include "dialogs/selection_transfer.h"
#include "dialogs/two_list_chooser.h"
#include "engine/archive/archive_operation.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "state/operation_state.h"
#include "state/selection_list.h"
#include "state/settings.h"

namespace dialogs {

using namespace platform::ui;
namespace id = decrypt_dialog_id;

namespace {

TwoListChooser& chooser()
{
    // One object serves successive runs of the dialog, so the start in initialise is paired with a
    // reset on both ways out.
    static TwoListChooser members(id::members, id::chosen_members);
    return members;
}

void list_members(WindowHandle dialog)
{
    state::OperationState& state = state::operation_state();
    WindowHandle members = get_dlg_item(dialog, id::members);
    // Has to be in place before archive_operation runs. The list handle is captured by value, so
    // the callback does not depend on this function's locals after it returns.
    state.member_list = [members](const std::string& line) { list_add_string(members, line); };
    StandardCursor saved = set_cursor(StandardCursor::Wait);
    engine::archive_operation('L', state.input_path, {}, {});
    set_cursor(saved);
}

bool initialise(WindowHandle dialog)
{
    chooser().start(dialog);
    use_list_font(get_dlg_item(dialog, id::members));
    use_list_font(get_dlg_item(dialog, id::chosen_members));
    // The path is held in the OEM character set, while the control is given ANSI text.
    set_dlg_item_text(dialog, id::archive, platform::oem_to_ansi(state::operation_state().input_path));
    check_dlg_button(dialog, id::create_directories, state::settings().CD != 0 ? 1 : 0);
    list_members(dialog);
    start_help_key_polling(dialog);
    return true;
}

bool finish(WindowHandle dialog)
{
    chooser().reset();
    StandardCursor saved = set_cursor(StandardCursor::Wait);
    state::OperationState& state = state::operation_state();
    // A result of 0 sets the total directly instead of summing, because the selection list may
    // still hold its earlier entries.
    if (selection_from_list(get_dlg_item(dialog, id::chosen_members), SizeSource::Line) != 0)
        state.selection_total = state::sum_selection();
    else
        state.selection_total = 0;
    set_cursor(saved);
    // Read before end_dialog, while the check box still exists. Cancel skips this, so CD then
    // keeps its value.
    state::settings().CD = is_dlg_button_checked(dialog, id::create_directories) ? 1 : 0;
    stop_help_key_polling(dialog);
    end_dialog(dialog, 0);
    return true;
}

bool cancel(WindowHandle dialog)
{
    chooser().reset();
    stop_help_key_polling(dialog);
    end_dialog(dialog, 1);
    return true;
}

bool on_command(WindowHandle dialog, int command, int notification)
{
    switch (command) {
    case id_ok:
        return finish(dialog);
    case id_cancel:
        return cancel(dialog);
    case id::help:
        show_help_topic(dialog, id::help_context);
        return true;
    // Claimed here so that a click on the box does not reach the chooser; its state is read in
    // finish.
    case id::create_directories:
        return true;
    default:
        return chooser().on_command(command, notification);
    }
}

}

bool DECRYPTDLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam long_parameter)
{
    switch (message) {
    case MessageId::InitDialog:
        return initialise(dialog);
    case MessageId::Timer:
        if (word != help_key_timer)
            return false;
        poll_help_key(dialog, id::help_context);
        return true;
    case MessageId::Command:
        return on_command(dialog, static_cast<int>(word), notification_code(long_parameter));
    default:
        return false;
    }
}

int run_decrypt_dialog(WindowHandle parent)
{
    // Any result other than 0 counts as Cancel.
    return dialog_box(id::template_number, parent, DECRYPTDLGPROC) == 0 ? 0 : 1;
}

}
