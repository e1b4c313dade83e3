/*
 * Runs a modal dialog in which files are gathered from a directory tree into a list that becomes
 * the program's selection. Its state lives in one SelectionValues object, renewed for every run;
 * the chosen list box holds the paths and sizes, while their count and total are kept beside it.
 * Actions arrive as commands in on_command, change lists or flags, and then have the button_states
 * command work out again which buttons are enabled. The buttons that add files work only while the
 * start directory is valid, and fixing a new one empties the chosen list. OK turns that list into
 * the selection; Cancel restores the former start directory.
 */
#include "dialogs/file_selection_dialog.h"

#include "dialogs/file_information_dialog.h"
#include "dialogs/file_selection_dialog_controls.h"
#include "dialogs/help_key_polling.h"
#include "dialogs/list_font.h"
#include "dialogs/selection_transfer.h"
#include "dialogs/two_list_chooser.h"
#include "platform/files/drives.h"
#include "platform/files/file.h"
#include "platform/text_and_time/charset.h"
#include "platform/text_and_time/clock.h"
#include "platform/ui/controls/directory_list.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "state/directory_walk.h"
#include "state/file_entry.h"
#include "state/list_line.h"
#include "state/mask_match.h"
#include "state/messages.h"
#include "state/operation_state.h"
#include "state/selection_list.h"
#include "state/settings.h"
#include "state/shorten_path.h"

#include <cstdio>
#include <new>
#include <optional>
#include <vector>

namespace dialogs {

using namespace platform::ui;
namespace id = file_selection_id;

namespace {

// Without the exclusive flag ordinary files stay in the listing, and the attribute bits add hidden
// and system files to them.
constexpr std::uint16_t file_kinds = listing::read_write | listing::read_only | listing::hidden | listing::system
    | listing::archive;
// The exclusive flag keeps plain files out, so that only directories and drives are listed.
constexpr std::uint16_t directory_kinds = listing::exclusive | listing::directory | listing::drives;

// chosen_count and chosen_total mirror the chosen list box. The summary is written from them and
// not from the list, so whatever adds or deletes lines has to change them too.
struct SelectionValues {
    // Points to the caller's own string: a mask read from the field reaches the caller at once and
    // stays there even after Cancel.
    std::string* file_mask = nullptr;
    std::string browse_directory;                // OEM, ends in "\"
    // Goes false when a drive is opened or browsing leaves the start directory, and only
    // set_start_directory makes it true again. While it is false, set_button_states locks the add
    // buttons and empties the chosen list.
    bool start_directory_valid = false;
    // Makes the next update walk the selected directory instead of adding the marked files. A
    // notification from the file list or a finished update of that kind clears it.
    bool recursive_armed = false;
    // Stays set from one update to the next; removing marked files or emptying the list clears it.
    bool list_full = false;
    int chosen_count = 0;
    std::uint64_t chosen_total = 0;
    // The window the help line was last written for.
    WindowHandle hovered;
    // What held before the dialog, for Cancel.
    std::string previous_start_directory;
};

// One object for the whole process, so two of these dialogs can't run at the same time.
SelectionValues& values()
{
    static SelectionValues selection;
    return selection;
}

WindowHandle item(WindowHandle dialog, int control)
{
    return get_dlg_item(dialog, control);
}

void enable(WindowHandle dialog, int control, bool enabled)
{
    enable_window(item(dialog, control), enabled);
}

int count_of(WindowHandle dialog, int list)
{
    return static_cast<int>(list_get_count(item(dialog, list)));
}

int marked_in(WindowHandle dialog, int list)
{
    return static_cast<int>(list_get_selection_count(item(dialog, list)));
}

std::string current_directory_with_separator()
{
    auto directory = platform::current_directory(platform::current_drive());
    std::string path = directory ? std::move(directory.value()) : std::string {};
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path;
}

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

// The limit passed counts the terminating null, hence 12 + 1: a full name such as LONGNAME.TXT has
// 8 + 1 + 3 = 12 characters.
std::string read_mask(WindowHandle dialog)
{
    return get_dlg_item_text(dialog, id::mask, id::mask_length + 1);
}

void write_summary(WindowHandle dialog)
{
    const SelectionValues& selection = values();
    set_dlg_item_text(dialog, id::summary,
                      chooser_summary(selection.chosen_count, static_cast<std::int64_t>(selection.chosen_total)));
}

// Splits the hundredths of a second since midnight. For 4534217, 4534217 / 360000 gives 12 hours,
// 755 % 60 gives 35 minutes and 45342 % 60 gives 42 seconds: 12:35:42.
void show_clock(WindowHandle dialog)
{
    std::uint32_t hundredths = platform::clock().hundredths_of_day();
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.2u:%.2u:%.2u", hundredths / 360000, hundredths / 6000 % 60,
                  hundredths / 100 % 60);
    set_dlg_item_text(dialog, id::clock, shown);
}

// The list of chosen files as the walk sees it: an entry is its full path after the tab.
class ChosenList : public state::ChosenFiles {
public:
    explicit ChosenList(WindowHandle list) : m_list(list) {}

    std::size_t count() const override
    {
        // A list box reports an error as a negative number, which must not turn into a huge
        // unsigned count.
        MessageResult count = list_get_count(m_list);
        return count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    // Searches line by line and compares the full paths, not the displayed names, since two long
    // paths may look alike once shortened. Letter case counts.
    bool holds(std::string_view full_path) const override
    {
        int count = static_cast<int>(list_get_count(m_list));
        std::string line;
        for (int i = 0; i < count; ++i) {
            if (list_get_text(m_list, i, line) > 0 && state::line_path(line) == full_path)
                return true;
        }
        return false;
    }
    bool add(std::string_view full_path, std::uint64_t size) override
    {
        // A negative result means the list box refused the line, for instance for want of space;
        // callers take false as a full list.
        return list_add_string(m_list, chosen_file_line(full_path, state::operation_state().start_directory, size))
            >= 0;
    }

private:
    WindowHandle m_list;
};

// Only direct children of the dialog have a text of their own; no window, the dialog itself or a
// deeper child gets the F1 hint. An empty result means that the string could not be loaded.
std::optional<std::string> help_line_text(WindowHandle dialog, WindowHandle window)
{
    int string_id = state::message::help_press_f1;
    if (window && get_parent(window) == dialog) {
        switch (get_dlg_ctrl_id(window)) {
        case id::mask: string_id = state::message::help_selection_mask; break;
        case id::files: string_id = state::message::help_file_list; break;
        case id::directories: string_id = state::message::help_directory_list; break;
        case id::set_start_directory: string_id = state::message::help_selection_start_directory; break;
        case id::mark_all: string_id = state::message::help_selection_mark_all; break;
        case id::unmark_all: string_id = state::message::help_selection_unmark_all; break;
        case id::update: string_id = state::message::help_selection_update; break;
        case id::remove_marked: string_id = state::message::help_selection_remove; break;
        case id::remove_all: string_id = state::message::help_selection_remove_all; break;
        case id::chosen: string_id = state::message::help_selection_chosen_list; break;
        case id::ok: string_id = state::message::help_selection_ok; break;
        case id::cancel: string_id = state::message::help_selection_cancel; break;
        case id::help: string_id = state::message::help_selection_help; break;
        case id::summary: string_id = state::message::help_selection_summary; break;
        case id::arm_recursive: string_id = state::message::help_selection_recursive; break;
        case id::apply_mask: string_id = state::message::help_selection_apply_mask; break;
        // The help line itself, like the labels and the clock, points to F1.
        default: break;
        }
    }
    return state::load_string(string_id);
}

// SetCursor messages come with every movement of the mouse, so an unchanged window ends the work
// early. The result is false on both paths, which leaves setting the cursor to the default
// handling.
bool show_help_line(WindowHandle dialog, WindowHandle window)
{
    SelectionValues& selection = values();
    if (window == selection.hovered)
        return false;
    // Noted before the text is loaded, so that a string that fails to load brings its message once
    // on entering the window and not with each movement.
    selection.hovered = window;
    if (auto text = help_line_text(dialog, window))
        set_dlg_item_text(dialog, id::help_line, *text);
    else
        state::show_message(state::message::string_not_loaded);
    return false;
}

// The message is sent, not posted: the command has been carried out completely when this returns,
// and callers such as initialise and set_start_directory depend on that order.
void send_command(WindowHandle dialog, int command, int notification = 0)
{
    send_message(dialog, MessageId::Command, static_cast<WordParam>(command),
                 command_long_parameter(item(dialog, command), notification));
}

// A directory in front of the pattern also becomes the current directory, which change_directory
// makes use of. The 0 says that no control is to show the path.
void list_files(WindowHandle dialog, std::string pattern)
{
    dlg_dir_list(dialog, pattern, id::files, 0, file_kinds);
}

void list_directories(WindowHandle dialog)
{
    std::string pattern = "*.*";
    dlg_dir_list(dialog, pattern, id::directories, 0, directory_kinds);
}

bool initialise(WindowHandle dialog)
{
    SelectionValues& selection = values();
    selection.hovered = {};
    selection.recursive_armed = false;
    // Has to be saved before the set_start_directory command further down overwrites it.
    selection.previous_start_directory = state::operation_state().start_directory;
    use_list_font(item(dialog, id::chosen));
    if (set_timer(dialog, id::clock_timer, id::clock_period_milliseconds) == 0)
        return false;
    start_help_key_polling(dialog);
    send_dlg_item_message(dialog, id::mask, edit_message::limit_text, id::mask_field_limit);
    std::string pattern = *selection.file_mask;
    dlg_dir_list(dialog, pattern, id::files, id::start_directory, file_kinds);
    list_directories(dialog);
    // Makes the current directory the start directory, which the next line then copies, so the two
    // lines can't be swapped.
    send_command(dialog, id::set_start_directory);
    selection.browse_directory = state::operation_state().start_directory;
    enable(dialog, id::mark_all, count_of(dialog, id::files) > 0);
    for (int button : { id::set_start_directory, id::unmark_all, id::update, id::arm_recursive, id::remove_marked,
                        id::remove_all })
        enable(dialog, button, false);
    set_dlg_item_text(dialog, id::mask, *selection.file_mask);
    selection.chosen_total = 0;
    selection.chosen_count = 0;
    selection.list_full = false;
    show_clock(dialog);
    return true;
}

void set_start_directory(WindowHandle dialog)
{
    SelectionValues& selection = values();
    std::string directory = current_directory_with_separator();
    std::string shown = directory.size() > 3 ? directory.substr(0, directory.size() - 1) : directory;
    set_dlg_item_text(dialog, id::start_directory, platform::oem_to_ansi(shown));
    state::operation_state().start_directory = directory;
    // Must be true before button_states is sent, which would otherwise lock the add buttons and
    // blank the directory just shown.
    selection.start_directory_valid = true;
    // The lines gathered so far show names relative to the former start directory and can't be
    // kept under a new one.
    send_command(dialog, id::remove_all);
    send_command(dialog, id::button_states);
    selection.list_full = false;
}

void change_directory(WindowHandle dialog)
{
    SelectionValues& selection = values();
    *selection.file_mask = read_mask(dialog);
    std::string entry;
    if (!dlg_dir_select(dialog, entry, id::directories))
        return;
    // A drive entry ends in a colon, as in D:. Opening one gives up the start directory even if it
    // is on the same drive.
    if (!entry.empty() && entry.back() == ':')
        selection.start_directory_valid = false;
    list_files(dialog, entry + *selection.file_mask);
    selection.browse_directory = current_directory_with_separator();
    // Only a directory at or below the start directory offers files to choose.
    if (!selection.browse_directory.starts_with(state::operation_state().start_directory))
        selection.start_directory_valid = false;
    // Shows whatever directory is current, so it has to follow the change made by list_files.
    list_directories(dialog);
}

void apply_mask(WindowHandle dialog)
{
    SelectionValues& selection = values();
    // The field holds Windows characters, as the names that the file list shows.
    *selection.file_mask = read_mask(dialog);
    // Everything is listed first, because the mask is then applied by state::mask_match and not by
    // the pattern rules of the listing call.
    list_files(dialog, "*.*");
    WindowHandle files = item(dialog, id::files);
    std::string name;
    // Runs from the last line to the first, so that a deletion doesn't shift lines still to be
    // tested.
    for (int i = count_of(dialog, id::files) - 1; i >= 0; --i) {
        if (list_get_text(files, i, name) >= 0 && !state::mask_match(name, *selection.file_mask, state::LetterSet::Windows))
            list_delete_string(files, i);
    }
    invalidate_rect(files);
    set_focus(files);
}

void mark_files(WindowHandle dialog, bool marked)
{
    // Index -1 addresses all lines of a multiple-selection list box at once.
    list_set_selection(item(dialog, id::files), marked, -1);
}

// With no directory selected the flag keeps its value. The parent entry in the first line disarms;
// other entries arm, drives included, though update_recursively then declines to walk a drive.
void arm_recursive(WindowHandle dialog)
{
    WindowHandle directories = item(dialog, id::directories);
    int selected = static_cast<int>(list_get_current_selection(directories));
    if (selected < 0)
        return;
    std::string text;
    list_get_text(directories, selected, text);
    values().recursive_armed = selected != 0 || text != "[..]";
}

// Also called when update_marked stops early, so that the files added up to then are counted.
void finish_update(WindowHandle dialog, int added, std::uint64_t added_bytes)
{
    SelectionValues& selection = values();
    selection.chosen_total += added_bytes;
    selection.chosen_count += added;
    write_summary(dialog);
    send_command(dialog, id::button_states);
}

// Adds the files that the walk finds below the selected subdirectory. The walk writes to the list
// box through ChosenList, so the new count is read back from there, while the bytes come from the
// tally.
void update_recursively(WindowHandle dialog)
{
    SelectionValues& selection = values();
    WindowHandle chosen = item(dialog, id::chosen);
    int before = count_of(dialog, id::chosen);
    std::string entry;
    // Only a subdirectory is walked, never the parent or a drive.
    bool walkable = dlg_dir_select(dialog, entry, id::directories) && entry.size() > 1 && entry.back() == '\\'
        && entry != "..\\";
    StandardCursor saved = set_cursor(StandardCursor::Wait);
    state::WalkTally tally;
    // The mark goes into the walk and is taken back from the tally afterwards, so a list that was
    // full before is known as such to the walk.
    tally.list_full = selection.list_full;
    if (walkable) {
        std::string directory = selection.browse_directory + platform::ansi_to_oem(entry.substr(0, entry.size() - 1));
        state::WalkRules rules { platform::ansi_to_oem(*selection.file_mask), state::settings().MD != 0, before > 0 };
        ChosenList list(chosen);
        if (state::walk_directory(directory, rules, list, tally) < 0)
            state::show_notice(state::message::chosen_list_full);
    }
    selection.list_full = tally.list_full;
    set_cursor(saved);
    // One arming serves one update, even if there was nothing to walk.
    selection.recursive_armed = false;
    selection.chosen_total += tally.added_bytes;
    selection.chosen_count = count_of(dialog, id::chosen);
    write_summary(dialog);
    send_command(dialog, id::button_states);
}

// Names that can't be resolved or queried are passed over in silence, as are files already chosen.
// A refused line or a full list ends the run with a notice, and what was added before it stays.
void update_marked(WindowHandle dialog)
{
    SelectionValues& selection = values();
    WindowHandle files = item(dialog, id::files);
    int marked = marked_in(dialog, id::files);
    if (marked <= 0)
        return;
    std::vector<int> indices = marked_lines(files, marked);
    // Fewer indices than marked lines means they could not be fetched; nothing is added then,
    // rather than a part.
    if (static_cast<int>(indices.size()) < marked)
        return;
    ChosenList chosen(item(dialog, id::chosen));
    // One listing doesn't name a file twice, so duplicates can only stem from an earlier update.
    // With an empty list the search through all lines is saved.
    bool check_duplicates = chosen.count() > 0;
    int added = 0;
    std::uint64_t added_bytes = 0;
    StandardCursor saved = set_cursor(StandardCursor::Wait);
    for (int index : indices) {
        std::string name;
        if (list_get_text(files, index, name) <= 0)
            continue;
        // The list holds bare names, so this depends on the listed directory still being the
        // current one.
        auto full_path = platform::file_exists_full_path(platform::ansi_to_oem(name));
        if (!full_path)
            continue;
        state::FileEntry entry;
        if (state::query_file_entry(*full_path, entry) != 0)
            continue;
        bool refused = false;
        if (!selection.list_full && !(check_duplicates && chosen.holds(*full_path))) {
            refused = !chosen.add(*full_path, entry.size);
            if (!refused) {
                ++added;
                added_bytes += entry.size;
            }
        }
        // chosen_count is not raised until finish_update, so the files of this run have to be
        // added to it here.
        if (!selection.list_full && selection.chosen_count + added > static_cast<int>(state::chosen_files_limit))
            selection.list_full = true;
        // If the list was full from the start, the first file that can be queried ends the run
        // here with nothing added.
        if (refused || selection.list_full) {
            set_cursor(saved);
            state::show_notice(state::message::chosen_list_full);
            finish_update(dialog, added, added_bytes);
            return;
        }
    }
    set_cursor(saved);
    finish_update(dialog, added, added_bytes);
}

void update(WindowHandle dialog)
{
    if (values().recursive_armed)
        update_recursively(dialog);
    else
        update_marked(dialog);
}

void remove_marked(WindowHandle dialog)
{
    SelectionValues& selection = values();
    WindowHandle chosen = item(dialog, id::chosen);
    int marked = marked_in(dialog, id::chosen);
    if (marked <= 0) {
        send_command(dialog, id::button_states);
        return;
    }
    std::vector<int> indices = marked_lines(chosen, marked);
    if (static_cast<int>(indices.size()) < marked)
        return;
    // What each line added is its size column, whatever the file has become since.
    std::uint64_t removed = 0;
    // The sizes are summed before any line is deleted, while the indices still fit the lines.
    for (int index : indices) {
        std::string line;
        if (list_get_text(chosen, index, line) > 0 && state::line_size(line) > 0)
            removed += static_cast<std::uint64_t>(state::line_size(line));
    }
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        list_delete_string(chosen, *it);
    // Held at zero, since the unsigned total would otherwise wrap round to a huge number.
    selection.chosen_total = removed < selection.chosen_total ? selection.chosen_total - removed : 0;
    selection.chosen_count = selection.chosen_count > marked ? selection.chosen_count - marked : 0;
    write_summary(dialog);
    selection.list_full = false;
    send_command(dialog, id::button_states);
}

// Must not send button_states itself: set_button_states sends remove_all while the start directory
// is invalid, and the two would call each other without end.
void remove_all(WindowHandle dialog)
{
    SelectionValues& selection = values();
    list_reset_content(item(dialog, id::chosen));
    set_dlg_item_text(dialog, id::summary, "");
    enable(dialog, id::remove_marked, false);
    enable(dialog, id::remove_all, false);
    selection.chosen_total = 0;
    selection.chosen_count = 0;
    selection.list_full = false;
}

void show_file_information(WindowHandle dialog)
{
    WindowHandle chosen = item(dialog, id::chosen);
    int current = static_cast<int>(list_get_current_selection(chosen));
    std::string line;
    if (current < 0 || list_get_text(chosen, current, line) < 0)
        return;
    // The information dialog takes its path from info_path and not from a parameter, so it has to
    // be set before the call.
    state::operation_state().info_path = state::line_path(line);
    run_file_information_dialog(dialog);
}

// Works out all button states from the lists and flags, so it can be sent after any change and as
// often as needed.
void set_button_states(WindowHandle dialog)
{
    SelectionValues& selection = values();
    enable(dialog, id::remove_marked, marked_in(dialog, id::chosen) > 0);
    enable(dialog, id::remove_all, count_of(dialog, id::chosen) > 0);
    // Without a valid start directory the user can only fix a new one. The chosen files are
    // dropped here as well, so browsing out of the start directory discards what was gathered.
    if (!selection.start_directory_valid) {
        enable(dialog, id::set_start_directory, true);
        for (int button : { id::mark_all, id::unmark_all, id::update, id::arm_recursive })
            enable(dialog, button, false);
        set_dlg_item_text(dialog, id::start_directory, "");
        send_command(dialog, id::remove_all);
        return;
    }
    enable(dialog, id::set_start_directory, false);
    enable(dialog, id::mark_all, count_of(dialog, id::files) > 0);
    enable(dialog, id::unmark_all, marked_in(dialog, id::files) > 0);
    enable(dialog, id::arm_recursive, list_get_current_selection(item(dialog, id::directories)) >= 0);
    // An update has work either with marked files or with an armed directory, so each of them is
    // enough.
    enable(dialog, id::update, marked_in(dialog, id::files) > 0 || selection.recursive_armed);
}

void stop_timers(WindowHandle dialog)
{
    kill_timer(dialog, id::clock_timer);
    stop_help_key_polling(dialog);
}

void accept(WindowHandle dialog)
{
    SelectionValues& selection = values();
    // The dialog stays open in this case, with its timers running and the caller's mask untouched.
    if (!selection.start_directory_valid) {
        state::show_notice(state::message::start_directory_needed);
        return;
    }
    *selection.file_mask = "*.*";
    stop_timers(dialog);
    StandardCursor saved = set_cursor(StandardCursor::Wait);
    state::OperationState& state = state::operation_state();
    state.selection_mode = selection_from_list(item(dialog, id::chosen), SizeSource::Query) != 0;
    // Follows the assignment of selection_mode, so that the main dialog refreshes its mark from
    // the new state.
    send_message(get_parent(dialog), MessageId::Command, id::selection_status, 0);
    state.selection_total = state::sum_selection();
    set_cursor(saved);
    end_dialog(dialog, 0);
}

// OK acts on what has the focus: Enter in the directory list opens the
// directory, in the chosen list shows the file; only the OK button closes.
void ok_command(WindowHandle dialog)
{
    WindowHandle focus = get_focus();
    if (focus == item(dialog, id::directories)) {
        // Takes the same way as a mouse double click, so on_command brings the buttons up to date
        // afterwards.
        send_command(dialog, id::directories, notification::list_double_click);
    } else if (focus == item(dialog, id::chosen)) {
        send_command(dialog, id::chosen, notification::list_double_click);
    } else if (focus == item(dialog, id::ok)) {
        accept(dialog);
    }
}

// The selection that held before stays usable: its names are relative to the
// start directory it was made with, and its size is its own.
void cancel(WindowHandle dialog)
{
    stop_timers(dialog);
    state::OperationState& state = state::operation_state();
    // Comes before the sum, which is then taken with the restored directory in place.
    state.start_directory = values().previous_start_directory;
    if (state.selection_mode)
        state.selection_total = state::sum_selection();
    end_dialog(dialog, 1);
}

// Cases that break need the button states worked out again and reach the command at the end. Those
// that return have seen to the buttons themselves, leave them unchanged or close the dialog; for
// button_states itself, sending it again would never end.
bool on_command(WindowHandle dialog, int command, int notification)
{
    switch (command) {
    case id::ok:
        ok_command(dialog);
        return true;
    case id::cancel:
        cancel(dialog);
        return true;
    case id::remove_all:
        remove_all(dialog);
        return true;
    case id::button_states:
        set_button_states(dialog);
        return true;
    case id::help:
        show_help_topic(dialog, id::help_context);
        return true;
    case id::remove_marked:
        remove_marked(dialog);
        return true;
    case id::mark_all:
    case id::unmark_all:
        mark_files(dialog, command == id::mark_all);
        break;
    case id::update:
        update(dialog);
        break;
    case id::arm_recursive:
        arm_recursive(dialog);
        break;
    case id::apply_mask:
        apply_mask(dialog);
        break;
    case id::set_start_directory:
        set_start_directory(dialog);
        break;
    case id::files:
        // Any notification from the file list turns the next update back to the marked files.
        values().recursive_armed = false;
        break;
    case id::directories:
        if (notification == notification::list_double_click)
            change_directory(dialog);
        break;
    case id::chosen:
        if (notification == notification::list_double_click)
            show_file_information(dialog);
        break;
    default:
        return false;
    }
    send_command(dialog, id::button_states);
    return true;
}

}

std::string chosen_file_line(std::string_view full_path, std::string_view start_directory, std::uint64_t size)
{
    std::string_view relative = full_path;
    // A path outside the start directory is shown from its drive on.
    if (!start_directory.empty() && relative.starts_with(start_directory))
        relative.remove_prefix(start_directory.size());
    std::string shown = platform::oem_to_ansi(state::shorten_path(relative, id::shown_path_limit));
    // The 64 spare characters take the padding and the middle columns: a name of 5 characters and
    // a size of 4 digits need 36 + 1 + 8 + 4 + 1 = 50, and one more for the null.
    std::string line(shown.size() + full_path.size() + 64, '\0');
    int length = std::snprintf(line.data(), line.size(), "%-41s %8llu    \t%.*s", shown.c_str(),
                               static_cast<unsigned long long>(size), static_cast<int>(full_path.size()),
                               full_path.data());
    // Cuts off the unused zeros; a failed format yields an empty line.
    line.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return line;
}

bool ARCHIVDLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam long_parameter)
{
    switch (message) {
    case MessageId::InitDialog:
        return initialise(dialog);
    case MessageId::Timer:
        // Ticks that aren't the clock's are left to the help key polling that initialise started.
        if (word != id::clock_timer)
            return poll_help_key(dialog, static_cast<unsigned>(word), id::help_context);
        show_clock(dialog);
        return true;
    case MessageId::SetCursor:
        return show_help_line(dialog, WindowHandle { static_cast<std::uint16_t>(word) });
    case MessageId::Command:
        return on_command(dialog, static_cast<int>(word), notification_code(long_parameter));
    default:
        return false;
    }
}

int run_file_selection_dialog(WindowHandle parent, std::string& file_mask)
{
    values() = SelectionValues {};
    // Has to be set before the dialog opens, because initialise already reads the mask through it.
    values().file_mask = &file_mask;
    // Any result other than 0 counts as Cancel.
    return dialog_box(id::template_number, parent, ARCHIVDLGPROC) == 0 ? 0 : 1;
}

}
