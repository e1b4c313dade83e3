#pragma once

// Dialogs from templates: modal (dialog_box runs its own loop until
// end_dialog; the owner is disabled meanwhile) and modeless (create_dialog;
// the caller's loop offers messages to is_dialog_message).

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct DialogTemplate;

// True when the procedure handled the message. InitDialog: false means the
// procedure set the focus itself.
using DialogProcedure = std::function<bool(WindowHandle dialog, MessageId, WordParam, LongParam)>;

// Runs the template modally; the result given to end_dialog, or -1 when the
// template is unknown or the dialog cannot be made.
MessageResult dialog_box(int template_number, WindowHandle parent, DialogProcedure procedure);
// The same for a template made by the program at run time (it need not be
// stored); the dialog keeps the template's number.
MessageResult dialog_box_indirect(const DialogTemplate& dialog_template, WindowHandle parent, DialogProcedure procedure);
// A modeless dialog, shown when its template has the visible style.
WindowHandle create_dialog(int template_number, WindowHandle parent, DialogProcedure procedure);
// Ends a modal dialog when its procedure returns to the loop; a modeless one
// is destroyed by destroy_window instead.
bool end_dialog(WindowHandle dialog, MessageResult result);
bool is_dialog(WindowHandle window);

// The dialog manager's keys: Tab and Shift+Tab between tab stops, arrows in
// a group, Enter to the default button, Escape as command 2, Alt+mnemonic.
// True when the message was for the dialog and has been handled.
bool is_dialog_message(WindowHandle dialog, const Message& message);

WindowHandle get_dlg_item(WindowHandle dialog, int id);
int get_dlg_ctrl_id(WindowHandle control);
MessageResult send_dlg_item_message(WindowHandle dialog, int id, MessageId message, WordParam word = 0,
                                    LongParam long_parameter = 0);
bool set_dlg_item_text(WindowHandle dialog, int id, std::string_view text);
// At most maximum - 1 characters, as with the old platform's buffer of that size.
std::string get_dlg_item_text(WindowHandle dialog, int id, int maximum = 0x7FFF);
bool set_dlg_item_int(WindowHandle dialog, int id, int value, bool is_signed);

bool check_dlg_button(WindowHandle dialog, int id, int check);
int is_dlg_button_checked(WindowHandle dialog, int id);
// Checks `check` and clears the other buttons from first to last.
bool check_radio_button(WindowHandle dialog, int first, int last, int check);

WindowHandle get_next_dlg_tab_item(WindowHandle dialog, WindowHandle control, bool previous);
WindowHandle get_next_dlg_group_item(WindowHandle dialog, WindowHandle control, bool previous);

// Dialog units of the dialog's font to pixels.
Rect map_dialog_rect(WindowHandle dialog, Rect dialog_units);

// Template store: the program loads its templates (dialog_template.h for the
// text form) once at start. Returns the messages of templates that failed.
std::vector<std::string> load_dialog_templates(const std::vector<std::string_view>& texts);
std::vector<int> dialog_template_numbers();

}
