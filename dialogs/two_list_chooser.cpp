/*
 * Moves file lines between an upper and a lower list box and keeps a count and byte total of the
 * lower one for the summary. start has to run first, since it stores the dialog that the other
 * methods look their controls up in. Commands arrive through on_command, which calls one of four
 * move methods; each copies lines, adjusts the totals, removes the lines from their old box and
 * then sets the buttons to match what is left. end clears the totals and closes the dialog.
 */
#include "dialogs/two_list_chooser.h"

#include "dialogs/file_information_dialog.h"
#include "dialogs/help_key_polling.h"
#include "dialogs/list_font.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "state/list_line.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <cstdio>
#include <new>
#include <vector>

namespace dialogs {

using namespace platform::ui;

namespace {

// The marked indices, ascending; empty after message no_memory.
std::vector<int> marked_lines(WindowHandle list, int marked)
{
    try {
        return list_get_selected_items(list, marked);
    } catch (const std::bad_alloc&) {
        state::show_message(state::message::no_memory);
        return {};
    }
}

}

// Builds the German singular or plural, padding the singular with two blanks, and rounds the total
// down to whole KByte: 3 files with 5000 bytes give "3 Dateien,     4 KByte".
std::string chooser_summary(int lower_count, std::int64_t lower_total)
{
    bool plural = lower_count >= 2;
    char text[64];
    std::snprintf(text, sizeof text, "%d Datei%c%c,     %lld KByte", lower_count, plural ? 'e' : ' ',
                  plural ? 'n' : ' ', static_cast<long long>(lower_total / 1024));
    return text;
}

void TwoListChooser::start(WindowHandle dialog)
{
    m_dialog = dialog;
    enable(chooser_id::move_all_up, false);
    enable(chooser_id::move_marked_up, false);
    enable(chooser_id::move_marked_down, false);
    use_list_font(upper_list());
    use_list_font(lower_list());
    // The totals count only lines moved after this point; lines already in the lower box would not
    // be included.
    reset();
    start_help_key_polling(dialog);
}

// Clears the totals only; the boxes and the summary text are left to the caller.
void TwoListChooser::reset()
{
    m_lower_count = 0;
    m_lower_total = 0;
}

void TwoListChooser::end(int result)
{
    reset();
    // Undoes start_help_key_polling from start while the dialog still exists.
    stop_help_key_polling(m_dialog);
    end_dialog(m_dialog, result);
}

bool TwoListChooser::on_timer(unsigned timer)
{
    return poll_help_key(m_dialog, timer, m_help_context);
}

// Button commands are handled whatever their notification; the other commands are then tested as
// notifications of the two boxes. The result tells the caller whether the command was handled.
bool TwoListChooser::on_command(int command, int notification)
{
    switch (command) {
    case help_button:
        show_help_topic(m_dialog, m_help_context);
        return true;
    case chooser_id::move_all_down:
        move_all_down();
        return true;
    case chooser_id::move_all_up:
        move_all_up();
        return true;
    case chooser_id::move_marked_down:
        move_marked_down();
        return true;
    case chooser_id::move_marked_up:
        move_marked_up();
        return true;
    default:
        break;
    }
    if (notification == notification::list_selection_change) {
        // A selection change may also remove the last mark; the button is enabled all the same,
        // and move_marked_down then finds nothing marked and returns.
        if (command == m_upper_id) {
            enable(chooser_id::move_marked_down, true);
            return true;
        }
        if (command == m_lower_id) {
            enable(chooser_id::move_marked_up, true);
            return true;
        }
    }
    if (notification == notification::list_double_click && (command == m_upper_id || command == m_lower_id)) {
        if (m_double_click == LineDoubleClick::ShowFileInformation)
            show_file_information(command);
        return true;
    }
    // Other notifications of the two boxes count as handled too, although nothing is done for
    // them.
    return command == m_upper_id || command == m_lower_id;
}

void TwoListChooser::move_all_down()
{
    WindowHandle upper = list(m_upper_id);
    WindowHandle lower = list(m_lower_id);
    int count = static_cast<int>(list_get_count(upper));
    // Covers an empty box as well as a negative count from a failed query.
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        std::string line;
        if (list_get_text(upper, i, line) <= 0)
            continue;
        list_add_string(lower, line);
        ++m_lower_count;
        m_lower_total += state::line_size(line);
    }
    // Emptied only after the loop, so the indices stay valid while the lines are read.
    list_reset_content(upper);
    enable(chooser_id::move_all_down, false);
    enable(chooser_id::move_marked_down, false);
    enable(chooser_id::move_all_up, true);
    write_summary();
}

void TwoListChooser::move_all_up()
{
    WindowHandle upper = list(m_upper_id);
    WindowHandle lower = list(m_lower_id);
    int count = static_cast<int>(list_get_count(lower));
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        std::string line;
        if (list_get_text(lower, i, line) > 0)
            list_add_string(upper, line);
    }
    // Every line leaves the lower box, so the totals go to zero without subtracting line by line.
    reset();
    list_reset_content(lower);
    enable(chooser_id::move_all_down, true);
    enable(chooser_id::move_marked_up, false);
    enable(chooser_id::move_all_up, false);
    write_summary();
}

void TwoListChooser::move_marked_down()
{
    WindowHandle upper = list(m_upper_id);
    WindowHandle lower = list(m_lower_id);
    int marked = static_cast<int>(list_get_selection_count(upper));
    if (marked <= 0)
        return;
    std::vector<int> indices = marked_lines(upper, marked);
    // marked_lines returns an empty vector when memory runs out; stopping here leaves both boxes
    // and the totals as they were.
    if (static_cast<int>(indices.size()) < marked)
        return;
    for (int index : indices) {
        std::string line;
        if (list_get_text(upper, index, line) <= 0)
            continue;
        list_add_string(lower, line);
        ++m_lower_count;
        m_lower_total += state::line_size(line);
    }
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        list_delete_string(upper, *it);
    // The marked lines have just been deleted, so nothing is left for this button to move.
    enable(chooser_id::move_marked_down, false);
    enable(chooser_id::move_marked_up, false);
    enable(chooser_id::move_all_up, true);
    // Moving marked lines may have taken the last one, and then there is nothing left to move
    // down.
    if (list_get_count(upper) <= 0)
        enable(chooser_id::move_all_down, false);
    write_summary();
}

void TwoListChooser::move_marked_up()
{
    WindowHandle upper = list(m_upper_id);
    WindowHandle lower = list(m_lower_id);
    int marked = static_cast<int>(list_get_selection_count(lower));
    if (marked <= 0)
        return;
    std::vector<int> indices = marked_lines(lower, marked);
    if (static_cast<int>(indices.size()) < marked)
        return;
    for (int index : indices) {
        std::string line;
        if (list_get_text(lower, index, line) <= 0)
            continue;
        list_add_string(upper, line);
        --m_lower_count;
        // Subtracts the same line_size that was added on the way down, so the totals stay in step:
        // 3000 and 2000 bytes make 5000, and moving the second back leaves 3000.
        m_lower_total -= state::line_size(line);
    }
    write_summary();
    // Again from the highest index down, so the indices still to be deleted stay correct.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        list_delete_string(lower, *it);
    enable(chooser_id::move_marked_down, false);
    enable(chooser_id::move_marked_up, false);
    enable(chooser_id::move_all_down, true);
    if (list_get_count(lower) <= 0)
        enable(chooser_id::move_all_up, false);
}

void TwoListChooser::show_file_information(int list_id)
{
    WindowHandle box = list(list_id);
    std::string line;
    int current = static_cast<int>(list_get_current_selection(box));
    // Without a line there is no file to tell about; the path of an earlier one would mislead.
    if (current < 0 || list_get_text(box, current, line) <= 0 || state::line_path(line).empty())
        return;
    // The path goes into the shared operation state, so it has to be set before the information
    // dialog runs.
    state::operation_state().info_path = state::line_path(line);
    run_file_information_dialog(m_dialog);
}

// Uses the kept totals and does not read the lower box, which is why move_marked_up can call it
// before deleting its lines; the totals must be up to date by then.
void TwoListChooser::write_summary()
{
    set_dlg_item_text(m_dialog, chooser_id::summary, chooser_summary(m_lower_count, m_lower_total));
}

void TwoListChooser::enable(int button, bool enabled)
{
    enable_window(get_dlg_item(m_dialog, button), enabled);
}

WindowHandle TwoListChooser::list(int id) const
{
    return get_dlg_item(m_dialog, id);
}

}
