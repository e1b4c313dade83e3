/*
 * Carries out the Encrypt, Decrypt, Wipe and Select files commands of the main dialog. The first
 * three check the fields, put what they learn, such as the start directory and the total size,
 * into the shared operation state and ask their questions through further dialogs. Then they build
 * the operation tables, set the operation code and open the progress dialog, which is handed
 * nothing but the window. A refused or cancelled step ends the command before the tables are
 * built.
 */
#include "engine/archive/archive_probe.h"
#include "platform/files/file.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "shell/dialog_openers.h"
#include "shell/internal/main_dialog_parts.h"
#include "shell/main_dialog_controls.h"
#include "state/file_entry.h"
#include "state/messages.h"
#include "state/operation_state.h"
#include "state/selection_list.h"
#include "state/settings.h"

#include <cstdint>
#include <string>

namespace shell {

using namespace platform::ui;
namespace id = main_dialog_id;

namespace {

bool has_wildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

// Runs a dialog and repaints the main dialog behind it. An opener that is not set yields
// when_missing, so the caller decides what absence means: 1 counts as cancelled for the password,
// 2 ends the output directory loop.
int open_dialog(WindowHandle dialog, const DialogOpener& opener, int when_missing)
{
    int result = opener ? opener(dialog) : when_missing;
    update_window(dialog);
    return result;
}

// "%s.%s" with the default extension when EX is on and the name has no dot.
std::string with_default_extension(std::string name)
{
    // With EXT "ABC", "data" becomes "data.ABC" while "data.x" stays as it is.
    const state::Settings& settings = state::settings();
    if (settings.EX != 0 && name.find('.') == std::string::npos)
        name += "." + settings.EXT;
    return name;
}

// The output directory dialog until it accepts a directory: false when it was cancelled.
bool choose_output_directory(WindowHandle dialog)
{
    // 0 accepts and 2 cancels; 1 shows the no_room message and opens the dialog again. Any other
    // result also asks again, without a message.
    for (;;) {
        int result = open_dialog(dialog, dialog_openers().output_directory, 2);
        if (result == 0)
            return true;
        if (result == 2)
            return false;
        if (result == 1)
            state::show_message(state::message::no_room);
    }
}

bool ask_with(const std::string& text)
{
    // ask_warning takes no text here, so the question has to be stored first.
    state::set_message_text(text);
    return state::ask_warning();
}

bool enter_directory(const std::string& path)
{
    // Zero means success. A failure has been shown to the user by the time this returns false, so
    // callers simply stop.
    if (state::change_directory(path) == 0)
        return true;
    state::show_notice(state::message::directory_change_failed);
    return false;
}

// The directory part of a full DOS path, ending in "\".
std::string directory_of(const std::string& full_path)
{
    // "C:\DATA\A.TXT" gives "C:\DATA\". Without a backslash, npos + 1 wraps to 0 and the result is
    // empty.
    return full_path.substr(0, full_path.find_last_of('\\') + 1);
}

// Checks the typed names and describes one file in the shared state. The state is written only
// after both names and the file itself have passed, so a refusal up to there leaves the earlier
// values alone.
bool prepare_single_encryption(WindowHandle dialog)
{
    state::OperationState& state = state::operation_state();
    std::string input = read_field(dialog, id::input_field);
    if (has_wildcard(input)) {
        state::show_message(state::message::wildcard_not_allowed);
        return false;
    }
    std::string output = read_field(dialog, id::output_field);
    if (input.empty()) {
        state::show_message(state::message::input_name_missing);
        return false;
    }
    if (output.empty()) {
        state::show_message(state::message::output_name_missing);
        return false;
    }
    // The fields hold ANSI text, while the file functions and the stored names use the DOS
    // character set.
    std::string dos_input = platform::ansi_to_oem(input);
    state::FileEntry entry;
    auto full_path = platform::file_exists_full_path(dos_input);
    if (state::query_file_entry(dos_input, entry) != 0 || !full_path) {
        state::show_message(state::message::open_failed);
        return false;
    }
    state.selection_total = entry.size;
    state.start_directory = current_directory_with_separator();
    // A file typed with another directory is stored by its own name, relative to its own directory.
    if (!full_path->starts_with(state.start_directory))
        state.start_directory = directory_of(*full_path);
    state.input_path = *full_path;
    // Takes no arguments, so whatever it needs about the file must be in the shared state by now.
    if (!state::select_single_file())
        return false;
    state.output_name = with_default_extension(platform::ansi_to_oem(output));
    return true;
}

// In selection mode the files are already in the selection list and the input field shows only a
// placeholder, so just the output name is read. A nonzero NPC skips the extra dialog.
bool prepare_selection_encryption(WindowHandle dialog)
{
    state::OperationState& state = state::operation_state();
    std::string output = read_field(dialog, id::output_field);
    if (output.empty()) {
        state::show_message(state::message::output_name_missing);
        return false;
    }
    state.output_name = with_default_extension(platform::ansi_to_oem(output));
    if (state::settings().NPC == 0 && open_dialog(dialog, dialog_openers().encrypt_selection, 1) != 0)
        return false;
    return true;
}

// An archive member keeps its size in 32 bits: a chosen file of 4 GiB or more
// is refused before any dialog asks for more, rather than after a long run.
bool every_chosen_file_fits_an_archive()
{
    // A file of exactly 4,294,967,295 bytes passes; one byte more is refused.
    constexpr std::uint64_t largest_member_file = 0xFFFFFFFFULL;
    const state::SelectionList* list = state::selection_list();
    if (!list)
        return true;
    for (const state::SelectionEntry& entry : *list) {
        if (entry.size > largest_member_file) {
            state::show_message(state::message::file_too_large);
            return false;
        }
    }
    return true;
}

// The PO question before an existing output is written: false when the user said no.
bool confirm_existing_output(WindowHandle dialog)
{
    state::OperationState& state = state::operation_state();
    if (state::settings().PO == 0 || !platform::file_exists_full_path(state.output_name))
        return true;
    // encrypt_command cleared input_is_archive at its start. If it is set after the probe, the
    // question offers appending instead of overwriting, and the flag is cleared again because
    // Decrypt reads it as a statement about the input.
    state::show_message(engine::probe_archive(state.output_name));
    int question = state::message::exists_overwrite;
    if (state.input_is_archive) {
        question = state::message::encrypted_file_append;
        state.input_is_archive = false;
        state.append_mode = true;
    }
    auto text = state::load_string(question);
    if (!text) {
        state::show_message(state::message::string_not_loaded);
        return false;
    }
    // The stored name is in the DOS character set and goes back to ANSI for display.
    bool yes = ask_with(platform::oem_to_ansi(state.output_name) + *text);
    update_window(dialog);
    return yes;
}

}

// Asks for the password only when the output is settled, and changes to the start directory only
// after the last dialog that can cancel.
void encrypt_command(WindowHandle dialog)
{
    state::OperationState& state = state::operation_state();
    // A "No" or a cancelled password must not leave the next Encrypt appending,
    // and an archive chosen as input is encrypted like any other file.
    state.append_mode = false;
    state.input_is_archive = false;
    bool prepared = state.selection_mode ? prepare_selection_encryption(dialog) : prepare_single_encryption(dialog);
    if (!prepared)
        return;
    // Checked after the default extension was added, since that lengthens the name.
    if (state.output_name.size() > max_path_length) {
        state::show_message(state::message::path_too_long);
        return;
    }
    // A total of zero ends the command before any further dialog opens.
    if (state.selection_total == 0)
        return;
    if (!every_chosen_file_fits_an_archive())
        return;
    if (!choose_output_directory(dialog))
        return;
    if (!confirm_existing_output(dialog))
        return;
    if (open_dialog(dialog, dialog_openers().password, 1) != 0)
        return;
    if (!enter_directory(state.start_directory))
        return;
    // The argument is the length of the start directory, 8 for "C:\WORK\", so that names can be
    // kept relative to it. Decrypt and Wipe pass 0.
    state.selection_count = state::build_operation_tables(state.start_directory.size());
    state.operation_code = state::operation_encrypt;
    state.use_des = is_dlg_button_checked(dialog, id::cipher_des) != 0;
    open_dialog(dialog, dialog_openers().progress, 0);
    // Runs whatever the progress dialog returned.
    reset_after_operation(dialog);
    state.append_mode = false;
}

void decrypt_command(WindowHandle dialog)
{
    state::OperationState& state = state::operation_state();
    // Without an input recognised as an archive, the command does nothing and shows no message.
    if (!state.input_is_archive)
        return;
    std::string input = read_field(dialog, id::input_field);
    if (input.empty()) {
        state::show_message(state::message::input_name_missing);
        return;
    }
    auto full_path = platform::file_exists_full_path(platform::ansi_to_oem(input));
    if (!full_path) {
        state::show_message(state::message::open_failed);
        return;
    }
    // Kept in the DOS character set: the engine opens the archive by this name.
    state.input_path = *full_path;
    // Remembered now, because the command later moves to the output directory and comes back here
    // at the end.
    state.start_directory = current_directory_with_separator();
    if (open_dialog(dialog, dialog_openers().decrypt, 1) != 0)
        return;
    if (state.selection_total == 0)
        return;
    if (!choose_output_directory(dialog))
        return;
    // Here output_name is used as a directory, not as a file name. The archive is still found
    // after the move because input_path is a full path.
    if (!enter_directory(state.output_name))
        return;
    if (open_dialog(dialog, dialog_openers().password, 1) != 0)
        return;
    // Switched on for each run, so that a value left by an earlier one does not decide this one.
    state.ask_overwrite = true;
    state.selection_count = state::build_operation_tables(0);
    state.operation_code = state::operation_decrypt;
    open_dialog(dialog, dialog_openers().progress, 0);
    // Unlike Encrypt and Wipe, this command does not call reset_after_operation; it clears the
    // total and returns to its start directory.
    state.selection_total = 0;
    enter_directory(state.start_directory);
}

// Wipes the typed file or, in selection mode, the chosen files. A single file is confirmed when PW
// is on, a selection through its own dialog unless NPW is on.
void wipe_command(WindowHandle dialog)
{
    state::OperationState& state = state::operation_state();
    if (!state.selection_mode) {
        std::string input = read_field(dialog, id::input_field);
        if (has_wildcard(input)) {
            state::show_message(state::message::wildcard_not_allowed);
            return;
        }
        if (input.empty()) {
            state::show_message(state::message::input_name_missing);
            return;
        }
        std::string dos_input = platform::ansi_to_oem(input);
        auto full_path = platform::file_exists_full_path(dos_input);
        if (!full_path) {
            state::show_message(state::message::open_failed);
            return;
        }
        if (state::settings().PW != 0) {
            auto question = state::load_string(state::message::lost_after_operation);
            if (!question) {
                state::show_message(state::message::string_not_loaded);
                return;
            }
            // Asked before the shared state is touched, so "No" leaves it unchanged.
            bool yes = ask_with(input + " " + *question);
            update_window(dialog);
            if (!yes)
                return;
        }
        state.input_path = *full_path;
        state::FileEntry entry;
        // Queried after the question, so a file that went away while it was open is reported here.
        if (state::query_file_entry(state.input_path, entry) != 0) {
            state::show_message(state::message::open_failed);
            return;
        }
        state.selection_total = entry.size;
        state.start_directory = current_directory_with_separator();
        if (!state::select_single_file())
            return;
    } else if (state::settings().NPW == 0 && open_dialog(dialog, dialog_openers().wipe_selection, 1) != 0) {
        return;
    }
    if (state::settings().RD != 0 && !enter_directory(state.start_directory))
        return;
    state.selection_count = state::build_operation_tables(0);
    state.operation_code = state::operation_wipe;
    open_dialog(dialog, dialog_openers().progress, 0);
    reset_after_operation(dialog);
}

// Drops the old total first, so Encrypt finds nothing to do unless a new total is set. The
// dialog's result is not looked at: selection_mode tells whether a list is in force.
void select_files_command(WindowHandle dialog)
{
    state::OperationState& state = state::operation_state();
    state.selection_total = 0;
    state.input_is_archive = false;
    show_status_original(dialog);
    open_dialog(dialog, dialog_openers().file_selection, 1);
    if (state.selection_mode) {
        set_dlg_item_text(dialog, id::input_field, ">> Auswahl Liste <<");
        set_focus(get_dlg_item(dialog, id::output_field));
    }
}

}
