/*
 * Keeps a single progress dialog for the whole installer and passes text and bar values on to it.
 * The window handle and the nesting count sit in one static object that the opening, closing and
 * updating functions share. Callers pair each open_progress with a close_progress and update the
 * lines and the bar in between. The dialog procedure only sets the starting state and turns Cancel
 * into a command for the installer window.
 */
#include "installer/progress_dialog.h"

#include "installer/dialog_preparation.h"
#include "installer/installer_dialog_controls.h"
#include "installer/installer_window.h"
#include "installer/progress_bar.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"

#include <cstdarg>
#include <cstdio>

namespace installer {

using namespace platform::ui;
namespace id = progress_dialog_id;

namespace {

constexpr std::size_t line_buffer_size = 200;

struct ProgressDialog {
    WindowHandle window;
    int nesting = 0;
};

ProgressDialog& progress()
{
    static ProgressDialog value;
    return value;
}

bool is_open()
{
    // The handle keeps its value when the window is destroyed other than through close_progress,
    // so the window system is asked as well.
    return progress().window && is_window(progress().window);
}

bool send_to_bar(MessageId message, std::uint16_t value)
{
    if (!is_open())
        return false;
    send_dlg_item_message(progress().window, id::bar, message, value);
    return true;
}

}

WindowHandle open_progress(WindowHandle parent, int template_number)
{
    ProgressDialog& dialog = progress();
    // Counted whether or not a window is created below, so an open that yields none still needs
    // its close.
    ++dialog.nesting;
    if (!is_open()) {
        dialog.window = create_dialog(template_number == 0 ? id::template_number : template_number, parent, PRODLGPROC);
        if (dialog.window) {
            show_window(dialog.window, Show::Normal);
            update_window(dialog.window);
        }
    }
    set_progress_range(100);
    set_progress_position(0);
    return dialog.window;
}

void close_progress()
{
    ProgressDialog& dialog = progress();
    --dialog.nesting;
    // After two opens the first close takes nesting from 2 to 1 and leaves the window; the second
    // reaches 0 and destroys it.
    if (is_open() && dialog.nesting == 0) {
        destroy_window(dialog.window);
        dialog.window = {};
    }
}

WindowHandle progress_window()
{
    return is_open() ? progress().window : WindowHandle{};
}

int progress_nesting()
{
    return progress().nesting;
}

bool set_progress_line(int control_id, const char* format, ...)
{
    if (!is_open())
        return false;
    char line[line_buffer_size];
    va_list arguments;
    va_start(arguments, format);
    // Writes at most 199 characters and the terminating zero.
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    return set_dlg_item_text(progress().window, control_id, line);
}

bool set_progress_range(std::uint16_t range)
{
    return send_to_bar(progress_bar_message::set_range, range);
}

bool set_progress_position(std::uint16_t position)
{
    return send_to_bar(progress_bar_message::set_position, position);
}

bool advance_progress(std::uint16_t steps)
{
    return send_to_bar(progress_bar_message::advance, steps);
}

bool PRODLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam)
{
    switch (message) {
    case MessageId::InitDialog:
        for (int line : {id::line_1, id::line_2, id::line_3, id::line_4})
            set_dlg_item_text(dialog, line, "");
        prepare_dialog(dialog);
        return true;
    case MessageId::Command:
        // Posted, not sent: this procedure returns before the command is handled, and the dialog
        // stays open.
        if (low_word(word) == id_cancel)
            post_message(installer_window(), MessageId::Command, end_installation_command);
        return false;
    default:
        return false;
    }
}

void reset_progress_dialog()
{
    progress() = ProgressDialog{};
}

}
