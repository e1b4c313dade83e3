/*
 * Runs the main dialog: it browses directories, takes an input file, shows whether that file is an
 * archive and sends each command to its handler. MAINDLGPROC receives the messages and on_command
 * distributes the commands. A chosen file goes through take_input_file to show_file_status, which
 * probes it and sets the cipher, the status buttons and the Encrypt or Decrypt button to match.
 * The choice lives in the shared operation state, and the current pattern in file_mask(). Paths in
 * the controls are ANSI, while input_path and the file queries use OEM.
 */
#include "shell/main_dialog.h"

#include "engine/archive/archive_probe.h"
#include "platform/files/drives.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/controls/directory_list.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/win_help.h"
#include "platform/ui/window_system.h"
#include "shell/dialog_openers.h"
#include "shell/internal/main_dialog_parts.h"
#include "shell/main_dialog_controls.h"
#include "state/file_entry.h"
#include "state/help_file_path.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <cstdio>
#include <utility>

namespace shell {

using namespace platform::ui;
namespace id = main_dialog_id;

namespace {

constexpr std::uint16_t file_kinds = listing::read_write | listing::read_only | listing::hidden | listing::system
    | listing::archive;
// exclusive limits the listing to the kinds named here, so ordinary files stay out of the
// directory list.
constexpr std::uint16_t directory_kinds = listing::exclusive | listing::directory | listing::drives;
// The pattern part that file_mask has room for, as a DOS name of 8 + 1 + 3.
constexpr std::size_t longest_mask = 12;

WindowHandle& hovered_window()
{
    static WindowHandle window;
    return window;
}

bool has_wildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

// Lists both browser lists from `path` (ANSI, ending in a pattern); the
// listing makes its directory current and leaves only the pattern in `path`.
bool list_directory(WindowHandle dialog, std::string& path)
{
    if (!dlg_dir_list(dialog, path, id::file_list, 0, file_kinds))
        return false;
    // The copy is taken after the first listing, when path holds only the pattern and the new
    // directory is already current; the second listing thus covers the same directory. It works on
    // the copy so that the caller's path keeps the pattern.
    std::string directories = path;
    dlg_dir_list(dialog, directories, id::directory_list, id::current_directory, directory_kinds);
    return true;
}

// The part after the last "\" or ":": "C:\TEXT\*.DOC" gives "*.DOC", and "C:*.*" gives "*.*". Text
// with neither comes back whole.
std::string last_component(const std::string& path)
{
    std::size_t cut = path.find_last_of("\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

void show_file_status(WindowHandle dialog, const std::string& dos_name)
{
    state::FileEntry entry;
    // A file that cannot be queried leaves the size, date, status and buttons as they were.
    if (state::query_file_entry(dos_name, entry) != 0)
        return;
    set_dlg_item_text(dialog, id::file_size, std::to_string(entry.size));
    unsigned date = entry.date_time.date;
    char shown[32];
    // A DOS date packs the day in bits 0 to 4, the month in bits 5 to 8 and the years since 1980
    // above them. 7279 is 14 * 512 + 3 * 32 + 15 and shows as 15/03/1994.
    std::snprintf(shown, sizeof shown, "%2.2u/%2.2u/%u", date & 0x1F, (date >> 5) & 0x0F, 1980 + (date >> 9));
    set_dlg_item_text(dialog, id::file_date, shown);
    state::OperationState& state = state::operation_state();
    int probed = engine::probe_archive(dos_name);
    state::show_message(probed);
    // The encrypted status needs a probe result of 0, the archive flag and a cipher flag together.
    // Every other case takes the original status, which also clears input_is_archive.
    if (probed == 0 && state.input_is_archive && state.cipher_des) {
        select_des(dialog);
        show_status_encrypted(dialog);
    } else if (probed == 0 && state.input_is_archive && state.cipher_srotor) {
        select_srotor(dialog);
        show_status_encrypted(dialog);
    } else {
        show_status_original(dialog);
    }
}

// Common end of a click in the file list and of a file from the command line. Taking a single file
// ends a selection of several, so selection_mode is cleared before the check box and button are
// refreshed from it.
void take_input_file(WindowHandle dialog, const std::string& dos_name)
{
    state::OperationState& state = state::operation_state();
    state.input_path = dos_name;
    set_dlg_item_text(dialog, id::input_field, platform::oem_to_ansi(dos_name));
    show_file_status(dialog, dos_name);
    state.selection_mode = false;
    refresh_selection_status(dialog);
}

void file_list_command(WindowHandle dialog, int notification)
{
    if (notification != notification::list_selection_change)
        return;
    std::string name;
    // dlg_dir_select returns true for a directory or drive, which is no input file;
    // directory_list_command tests the same result the other way round.
    if (dlg_dir_select(dialog, name, id::file_list) || name.empty())
        return;
    take_input_file(dialog, platform::ansi_to_oem(name));
}

void directory_list_command(WindowHandle dialog, int notification)
{
    if (notification != notification::list_selection_change && notification != notification::list_double_click)
        return;
    std::string entry;
    if (!dlg_dir_select(dialog, entry, id::directory_list))
        return;
    // The entry of a directory or drive already ends in "\" or ":", so the pattern can follow
    // directly: "TEXT\" and "*.*" give "TEXT\*.*".
    std::string path = entry + file_mask();
    set_dlg_item_text(dialog, id::input_field, path);
    // A single click only shows the path in the field. A double click lists the directory, which
    // cuts path down to the pattern; list_typed_input then reads that pattern back from the field,
    // ends selection mode and stores it as the mask.
    if (notification == notification::list_double_click) {
        list_directory(dialog, path);
        set_dlg_item_text(dialog, id::input_field, path);
        list_typed_input(dialog);
    }
}

// Here the long parameter is a pointer to the path, or null for an empty one. "C:\DATA\A.VX2"
// makes "C:\DATA\" current and takes "A.VX2" as the input file.
void command_line_command(WindowHandle dialog, LongParam text)
{
    std::string path = text ? reinterpret_cast<const char*>(text) : "";
    std::size_t cut = path.find_last_of("\\:");
    if (cut != std::string::npos) {
        // A failure leaves the current directory; the status display then finds nothing.
        state::change_directory(path.substr(0, cut + 1));
        path = path.substr(cut + 1);
    }
    take_input_file(dialog, path);
}

std::optional<std::string> hover_text(WindowHandle dialog, WindowHandle window)
{
    // Stays the text for the dialog's own surface, for windows that are not its direct children
    // and for controls without a text of their own.
    int string_id = state::message::help_press_f1;
    if (window && get_parent(window) == dialog) {
        switch (get_dlg_ctrl_id(window)) {
        case id::encrypt: string_id = state::message::help_encrypt_button; break;
        case id::decrypt: string_id = state::message::help_decrypt_button; break;
        case id::setup: string_id = state::message::help_setup; break;
        case id::wipe: string_id = state::message::help_wipe_button; break;
        case id::exit: string_id = state::message::help_exit; break;
        case id::status_original: string_id = state::message::help_status_original; break;
        case id::status_encrypted: string_id = state::message::help_status_encrypted; break;
        case id::cipher_des: string_id = state::message::help_cipher_des; break;
        case id::cipher_srotor: string_id = state::message::help_cipher_srotor; break;
        case id::input_field: string_id = state::message::help_input_field; break;
        case id::output_field: string_id = state::message::help_output_field; break;
        case id::file_list: string_id = state::message::help_file_list; break;
        case id::directory_list: string_id = state::message::help_directory_list; break;
        case id::select_files: string_id = state::message::help_select_files; break;
        case id::status_selection: string_id = state::message::help_status_selection; break;
        default: break;
        }
    }
    return state::load_string(string_id);
}

bool show_hover_help(WindowHandle dialog, WindowHandle window)
{
    // The cursor message comes with every mouse movement, so the status line is written only when
    // the window under the mouse has changed; otherwise it would soon overwrite messages of other
    // commands.
    if (window == hovered_window())
        return false;
    hovered_window() = window;
    if (auto text = hover_text(dialog, window))
        set_dlg_item_text(dialog, id::status_line, *text);
    else
        state::show_message(state::message::string_not_loaded);
    // False in both cases, so that the message is still handled in the default way and the cursor
    // gets its shape.
    return false;
}

bool initialise(WindowHandle dialog)
{
    // Forgets the window of an earlier dialog, so that the first control under the mouse gets its
    // help text again.
    hovered_window() = {};
    select_des(dialog);
    state::operation_state().use_des = true;
    send_dlg_item_message(dialog, id::input_field, edit_message::limit_text, max_path_length);
    send_dlg_item_message(dialog, id::output_field, edit_message::limit_text, max_path_length);
    // Both stay disabled until a file has been taken; show_file_status then enables the one that
    // fits.
    enable_window(get_dlg_item(dialog, id::decrypt), false);
    enable_window(get_dlg_item(dialog, id::encrypt), false);
    // A copy, since list_directory changes the path it is given.
    std::string path = file_mask();
    list_directory(dialog, path);
    set_dlg_item_text(dialog, id::input_field, file_mask());
    update_window(dialog);
    return true;
}

// Does nothing but repaint when the opener is empty. The dialog's result is not used here.
void open_dialog(WindowHandle dialog, const DialogOpener& opener)
{
    if (opener)
        opener(dialog);
    update_window(dialog);
}

void show_help(WindowHandle dialog, std::string_view file, unsigned command, unsigned context)
{
    win_help(dialog, file, command, context);
    update_window(dialog);
}

bool on_command(WindowHandle dialog, int command, LongParam long_parameter)
{
    // Has a meaning only for messages from controls, and only the two list handlers use it. For
    // the command_line command the long parameter is a text pointer and is passed on unchanged.
    int notification = notification_code(long_parameter);
    const std::string& help_file = state::help_file_path();
    switch (command) {
    case id::enter: list_typed_input(dialog); return true;
    case id::file_list: file_list_command(dialog, notification); return true;
    case id::directory_list: directory_list_command(dialog, notification); return true;
    case id::select_files: select_files_command(dialog); return true;
    case id::encrypt: encrypt_command(dialog); return true;
    case id::decrypt: decrypt_command(dialog); return true;
    case id::wipe: wipe_command(dialog); return true;
    case id::setup: open_dialog(dialog, dialog_openers().setup); return true;
    case main_command::user_password: open_dialog(dialog, dialog_openers().user_password); return true;
    case main_command::about: open_dialog(dialog, dialog_openers().about); return true;
    case main_command::help_contents: show_help(dialog, help_file, help_command::index, 0); return true;
    case main_command::help_select: show_help(dialog, help_file, help_command::context, help_context::select); return true;
    case main_command::help_encrypt: show_help(dialog, help_file, help_command::context, help_context::encrypt); return true;
    case main_command::help_decrypt: show_help(dialog, help_file, help_command::context, help_context::decrypt); return true;
    case main_command::help_wipe: show_help(dialog, help_file, help_command::context, help_context::wipe); return true;
    case main_command::help_using_help: show_help(dialog, "WinHelp.hlp", help_command::index, 0); return true;
    case main_command::help_main_window: show_help(dialog, help_file, help_command::context, help_context::main_window); return true;
    // Handed to the parent window as a command of the same number, so the dialog does not close
    // itself.
    case id::exit: send_message(get_parent(dialog), MessageId::Command, id::exit, 0); return true;
    case id::cipher_des: select_des(dialog); return true;
    case id::cipher_srotor: select_srotor(dialog); return true;
    case id::status_original: show_status_original(dialog); return true;
    case id::status_encrypted: show_status_encrypted(dialog); return true;
    // Sets the box back to what selection_mode says, so a click cannot switch the mode by hand.
    case id::status_selection: refresh_selection_status(dialog); return true;
    case main_command::command_line: command_line_command(dialog, long_parameter); return true;
    default: return false;
    }
}

}

// The pattern shared by both lists, the input field and the file selection dialog.
// list_typed_input replaces it only after a successful listing, when the path has lost its
// directory part.
std::string& file_mask()
{
    static std::string mask = "*.*";
    return mask;
}

std::string read_field(WindowHandle dialog, int id)
{
    // One more than the longest text, to leave room for the terminating zero.
    return get_dlg_item_text(dialog, id, max_path_length + 1);
}

// Sets both flags, here and in select_srotor, so that exactly one cipher is chosen at a time.
// use_des is a separate flag and is not changed.
void select_des(WindowHandle dialog)
{
    state::OperationState& state = state::operation_state();
    state.cipher_des = true;
    state.cipher_srotor = false;
    check_radio_button(dialog, id::cipher_des, id::cipher_srotor, id::cipher_des);
}

void select_srotor(WindowHandle dialog)
{
    state::OperationState& state = state::operation_state();
    state.cipher_des = false;
    state.cipher_srotor = true;
    check_radio_button(dialog, id::cipher_des, id::cipher_srotor, id::cipher_srotor);
}

void show_status_original(WindowHandle dialog)
{
    check_radio_button(dialog, id::status_original, id::status_encrypted, id::status_original);
    enable_window(get_dlg_item(dialog, id::decrypt), false);
    enable_window(get_dlg_item(dialog, id::encrypt), true);
    state::operation_state().input_is_archive = false;
}

// The counterpart of show_status_original with the two buttons swapped; it leaves input_is_archive
// as it is.
void show_status_encrypted(WindowHandle dialog)
{
    check_radio_button(dialog, id::status_original, id::status_encrypted, id::status_encrypted);
    enable_window(get_dlg_item(dialog, id::decrypt), true);
    enable_window(get_dlg_item(dialog, id::encrypt), false);
}

void refresh_selection_status(WindowHandle dialog)
{
    bool selection = state::operation_state().selection_mode;
    check_dlg_button(dialog, id::status_selection, selection ? 1 : 0);
    // The button that starts a selection is available only while none is active.
    enable_window(get_dlg_item(dialog, id::select_files), !selection);
}

void list_typed_input(WindowHandle dialog)
{
    state::OperationState& state = state::operation_state();
    state.selection_mode = false;
    refresh_selection_status(dialog);
    std::string input = read_field(dialog, id::input_field);
    // A directory or drive gets the current pattern: "C:\" becomes "C:\*.*" and then takes the
    // wildcard branch below.
    if (!input.empty() && (input.back() == '\\' || input.back() == ':'))
        input += file_mask();
    if (has_wildcard(input)) {
        // file_mask has no room for a longer pattern, and the listing would already have changed directory.
        if (last_component(input).size() > longest_mask) {
            message_beep();
            return;
        }
        std::string path = input;
        if (list_directory(dialog, path)) {
            file_mask() = path;
            set_dlg_item_text(dialog, id::input_field, path);
        } else {
            message_beep();
        }
        return;
    }
    // Text without a wildcard is tried as a directory: "C:\TEXT" becomes "C:\TEXT\*.*". If the
    // listing fails, the field and the mask stay as they are, without a beep.
    std::string path = input + "\\" + file_mask();
    if (list_directory(dialog, path)) {
        file_mask() = path;
        set_dlg_item_text(dialog, id::input_field, path);
    }
}

void reset_after_operation(WindowHandle dialog)
{
    state::operation_state().selection_total = 0;
    select_des(dialog);
    show_status_original(dialog);
    // Must be set before list_typed_input, which reads the field: this is how the mask returns to
    // "*.*", selection mode ends and the directory is listed again.
    set_dlg_item_text(dialog, id::input_field, "*.*");
    set_dlg_item_text(dialog, id::output_field, "");
    list_typed_input(dialog);
}

std::string current_directory_with_separator()
{
    auto directory = platform::current_directory(platform::current_drive());
    // A directory that cannot be found out becomes an empty path and so "\". "C:\" already ends in
    // the separator and stays as it is, while "C:\DATA" gains one.
    std::string path = directory ? std::move(directory.value()) : std::string {};
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path;
}

bool MAINDLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam long_parameter)
{
    switch (message) {
    case MessageId::InitDialog:
        return initialise(dialog);
    case MessageId::SetCursor:
        // For this message the word parameter carries the handle of the window under the mouse;
        // for a command it carries the command number.
        return show_hover_help(dialog, WindowHandle{static_cast<std::uint16_t>(word)});
    case MessageId::Command:
        return on_command(dialog, static_cast<int>(word), long_parameter);
    default:
        return false;
    }
}

}
