/*
 * Lets the user walk through directories and turns the chosen one into the output path. Opening
 * the dialog and each later step follow the same order: list, read the current drive and
 * directory, query the free space, test the fit. The later steps use what the earlier ones stored
 * in the shared values. OK builds the path from those values, while Cancel goes back to the
 * directory noted at opening.
 */
#include "dialogs/output_directory_dialog.h"

#include "dialogs/output_directory_dialog_controls.h"
#include "engine/context/engine_context.h"
#include "engine/context/temp_drive_scan.h"
#include "platform/files/drives.h"
#include "platform/ui/controls/directory_list.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "state/file_entry.h"
#include "state/messages.h"
#include "state/operation_state.h"
#include "state/settings.h"

#include <string>

namespace dialogs {

using namespace platform::ui;
namespace id = output_directory_id;

namespace {

constexpr std::uint64_t kilobyte = 1024;
// The exclusive flag keeps ordinary files out of the list.
constexpr std::uint16_t directories_and_drives = listing::directory | listing::drives | listing::exclusive;

void list_directories(WindowHandle dialog, std::string pattern)
{
    // Listing a pattern also makes its directory the current one, which is why callers read the
    // current directory afterwards.
    dlg_dir_list(dialog, pattern, id::directories, id::directory, directories_and_drives);
}

void read_current_directory()
{
    OutputDirectoryValues& values = output_directory_values();
    // The platform counts drives from 0 and the stored value from 1, so C is 2 there and 3 here.
    // If the directory cannot be read, the previous text stays.
    values.current_drive = platform::current_drive() + 1;
    if (auto directory = platform::current_directory(platform::current_drive()))
        values.output_directory = *directory;
}

// A drive whose free space cannot be queried shows 0 and never fits.
void show_free_space(WindowHandle dialog)
{
    OutputDirectoryValues& values = output_directory_values();
    values.free_kilobytes = engine::drive_free_bytes(values.current_drive).value_or(0) / kilobyte;
    set_dlg_item_text(dialog, id::free_kilobytes, std::to_string(values.free_kilobytes));
}

// A selection as large as the free space already fails; the output itself may go to a network drive.
void test_fit()
{
    OutputDirectoryValues& values = output_directory_values();
    int drive = values.current_drive - 1;
    // Both sizes are whole kilobytes, rounded down: 1,500,000 bytes count as 1464 and need at
    // least 1465 free.
    values.does_not_fit = values.selection_kilobytes >= values.free_kilobytes
        || engine::drive_usable(drive, platform::drive_type(drive), true) == 0;
}

bool initialise(WindowHandle dialog)
{
    OutputDirectoryValues& values = output_directory_values();
    const state::OperationState& state = state::operation_state();
    engine::choose_temp_drives(state.selection_total, state::settings().UN != 0);
    list_directories(dialog, "*.*");
    values.selection_kilobytes = state.selection_total / kilobyte;
    set_dlg_item_text(dialog, id::selection_kilobytes, std::to_string(values.selection_kilobytes));
    read_current_directory();
    show_free_space(dialog);
    test_fit();
    // Must follow read_current_directory(), which fills the value copied here.
    values.saved_directory = values.output_directory;
    return true;
}

void open_selected_entry(WindowHandle dialog)
{
    std::string entry;
    if (!dlg_dir_select(dialog, entry, id::directories))
        return;
    // A selected directory comes back with a trailing backslash and a drive with a colon, so the
    // pattern can be appended directly.
    list_directories(dialog, entry + "*.*");
    read_current_directory();
    show_free_space(dialog);
    test_fit();
}

bool accept(WindowHandle dialog)
{
    // Enter in the list arrives as the OK command; with the focus there it opens the entry instead
    // of accepting the dialog.
    if (get_focus() == get_dlg_item(dialog, id::directories)) {
        open_selected_entry(dialog);
        return true;
    }
    OutputDirectoryValues& values = output_directory_values();
    state::OperationState& state = state::operation_state();
    // Built in a local, so a path refused as too long leaves output_name unchanged and the next OK
    // appends the same bare name again. C:\OUT with DATA.X gives C:\OUT\DATA.X; for an archive
    // input the result is just C:\OUT\.
    std::string output = values.output_directory;
    if (output.empty() || output.back() != '\\')
        output += '\\';
    if (!state.input_is_archive)
        output += state.output_name;
    if (!values.does_not_fit) {
        // The user can still walk to a shorter directory or cancel.
        if (output.size() > state::path_value_limit) {
            state::show_message(state::message::path_too_long);
            return true;
        }
        state.output_name = output;
    }
    // Stored for both results, 0 and 1, and turned back into bytes.
    engine::temp_drives().output_drive_free = values.free_kilobytes * kilobyte;
    end_dialog(dialog, values.does_not_fit ? 1 : 0);
    return true;
}

bool cancel(WindowHandle dialog)
{
    // Walking the list has moved the current directory, so it is put back before the dialog ends.
    state::change_directory(output_directory_values().saved_directory);
    end_dialog(dialog, 2);
    return true;
}

bool on_command(WindowHandle dialog, int command, int notification_code)
{
    switch (command) {
    case id::ok:
        return accept(dialog);
    case id::cancel:
        return cancel(dialog);
    case id::directories:
        if (notification_code != notification::list_double_click)
            return false;
        open_selected_entry(dialog);
        return true;
    default:
        return false;
    }
}

}

OutputDirectoryValues& output_directory_values()
{
    static OutputDirectoryValues values;
    return values;
}

bool OUTPUTDLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam long_parameter)
{
    switch (message) {
    case MessageId::InitDialog:
        return initialise(dialog);
    case MessageId::Command:
        return on_command(dialog, static_cast<int>(word), notification_code(long_parameter));
    default:
        return false;
    }
}

int run_output_directory_dialog(WindowHandle parent)
{
    return static_cast<int>(dialog_box(id::template_number, parent, OUTPUTDLGPROC));
}

}
