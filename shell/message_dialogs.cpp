/*
 * Shows the program's message boxes and turns the button pressed into an answer. Each method of
 * DesktopMessageDialogs puts its text into the shared message text and opens its template modally.
 * The dialog procedure reads that text back at InitDialog, since it has no parameter of its own
 * for it, and a button ends the dialog with a number that the asking methods translate.
 */
#include "shell/message_dialogs.h"

#include "platform/ui/window_system.h"

namespace shell {

using platform::ui::MessageId;
using platform::ui::WindowHandle;

namespace {

bool show_message_text(WindowHandle dialog, int text_control)
{
    platform::ui::set_dlg_item_text(dialog, text_control, state::message_text());
    return true;
}

// The command word names only the control; the kind of event is in the long parameter. Without
// this test other notifications of a button could close the dialog.
bool is_button_click(platform::ui::LongParam long_parameter)
{
    return platform::ui::notification_code(long_parameter) == platform::ui::notification::button_clicked;
}

// Compares addresses, not contents: a caller may pass the shared text itself, which then needs no
// copy onto itself.
void use_text(const std::string& text)
{
    if (&text != &state::message_text())
        state::set_message_text(text);
}

}

bool INFODLGPROC(WindowHandle dialog, MessageId message, platform::ui::WordParam word,
                 platform::ui::LongParam long_parameter)
{
    switch (message) {
    case MessageId::InitDialog:
        return show_message_text(dialog, message_dialog::information_text);
    case MessageId::Command:
        if (word == message_dialog::ok_button && is_button_click(long_parameter)) {
            platform::ui::end_dialog(dialog, 0);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Ends with 1 for yes and 0 for no, the values ask_warning relies on.
bool WARNINGDLGPROC(WindowHandle dialog, MessageId message, platform::ui::WordParam word,
                    platform::ui::LongParam long_parameter)
{
    switch (message) {
    case MessageId::InitDialog:
        return show_message_text(dialog, message_dialog::warning_text);
    case MessageId::Command:
        if (!is_button_click(long_parameter))
            return false;
        switch (word) {
        case message_dialog::yes_button:
            platform::ui::end_dialog(dialog, 1);
            return true;
        case message_dialog::no_button:
            platform::ui::end_dialog(dialog, 0);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// Ends with the enumerator's own number. ask_question reads 0 as Yes and 2 as All, so the
// enumerators must keep these values.
bool QUESTIONDLGPROC(WindowHandle dialog, MessageId message, platform::ui::WordParam word,
                     platform::ui::LongParam long_parameter)
{
    switch (message) {
    case MessageId::InitDialog:
        return show_message_text(dialog, message_dialog::question_text);
    case MessageId::Command:
        if (!is_button_click(long_parameter))
            return false;
        switch (word) {
        case message_dialog::yes_button:
            platform::ui::end_dialog(dialog, static_cast<int>(state::QuestionAnswer::Yes));
            return true;
        case message_dialog::no_button:
            platform::ui::end_dialog(dialog, static_cast<int>(state::QuestionAnswer::No));
            return true;
        case message_dialog::all_button:
            platform::ui::end_dialog(dialog, static_cast<int>(state::QuestionAnswer::All));
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

void DesktopMessageDialogs::show_information(const std::string& text)
{
    use_text(text);
    platform::ui::dialog_box(message_dialog::information_template, platform::ui::get_active_window(), INFODLGPROC);
}

bool DesktopMessageDialogs::ask_warning(const std::string& text)
{
    use_text(text);
    // Only 1 is a yes. The -1 of a dialog that could not be shown counts as no, so the caller does
    // not go ahead unasked.
    return platform::ui::dialog_box(message_dialog::warning_template, platform::ui::get_active_window(),
                                    WARNINGDLGPROC)
        == 1;
}

state::QuestionAnswer DesktopMessageDialogs::ask_question(const std::string& text)
{
    use_text(text);
    auto result = platform::ui::dialog_box(message_dialog::question_template, platform::ui::get_active_window(),
                                           QUESTIONDLGPROC);
    // Yes is 0 here, unlike in the warning. Everything unexpected, including a failed dialog,
    // falls to No.
    switch (result) {
    case 0:
        return state::QuestionAnswer::Yes;
    case 2:
        return state::QuestionAnswer::All;
    default:
        return state::QuestionAnswer::No;
    }
}

}
