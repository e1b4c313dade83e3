/*
 * Fills a dialog with the size, date, attributes, cipher and program kind of the file named in
 * info_path. initialise queries the file entry first and stops there if that fails; otherwise it
 * shows the entry, probes the file as an archive and then describes it as a program. Description
 * texts pass through the shared message text in state before they reach the field.
 */
#include "dialogs/file_information_dialog.h"

#include "dialogs/file_description.h"
#include "dialogs/file_information_dialog_controls.h"
#include "dialogs/information_dialog_ok.h"
#include "engine/archive/archive_probe.h"
#include "platform/files/file_attributes.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/dialogs.h"
#include "state/file_entry.h"
#include "state/messages.h"
#include "state/operation_state.h"
#include "state/shorten_path.h"

#include <cstdio>
#include <string>

namespace dialogs {

using namespace platform::ui;
namespace id = file_information_id;

namespace {

// False (after message 203) when the string cannot be loaded.
bool load_into_message_text(int string_id)
{
    auto text = state::load_string(string_id);
    // Returning false keeps the caller from putting an unrelated message text into the field.
    if (!text) {
        state::show_message(state::message::string_not_loaded);
        return false;
    }
    state::set_message_text(std::move(*text));
    return true;
}

void show_description(WindowHandle dialog, int string_id)
{
    if (load_into_message_text(string_id))
        set_dlg_item_text(dialog, id::description, state::message_text());
}

std::string date_text(platform::DosDateTime stamp)
{
    // A DOS date packs the day in bits 0 to 4, the month in bits 5 to 8 and the years since 1980
    // above them. 0x1A2F gives day 15, month 1 and year 13, shown as "15/01/1993".
    unsigned day = stamp.date & 0x1F;
    unsigned month = (stamp.date >> 5) & 0x0F;
    unsigned year = (stamp.date >> 9) + 1980u;
    char text[32];
    // The date is not validated: a zero stamp shows as "00/00/1980". The highest year is 2107, so
    // the buffer is large enough.
    std::snprintf(text, sizeof text, "%2.2u/%2.2u/%u", day, month, year);
    return text;
}

void show_entry(WindowHandle dialog, const state::FileEntry& entry)
{
    set_dlg_item_text(dialog, id::size, std::to_string(entry.size));
    set_dlg_item_text(dialog, id::date, date_text(entry.date_time));
    namespace attribute = platform::attribute;
    check_dlg_button(dialog, id::archive_attribute, (entry.attributes & attribute::archive) ? 1 : 0);
    check_dlg_button(dialog, id::system_attribute, (entry.attributes & attribute::system) ? 1 : 0);
    check_dlg_button(dialog, id::hidden_attribute, (entry.attributes & attribute::hidden) ? 1 : 0);
    check_dlg_button(dialog, id::read_only_attribute, (entry.attributes & attribute::read_only) ? 1 : 0);
}

void show_cipher(WindowHandle dialog, const std::string& path)
{
    int result = engine::probe_archive(path);
    // The probe's result doubles as the message number and is passed on whatever it is, before the
    // flags are looked at.
    state::show_message(result);
    // A failed probe leaves the flags of an earlier file: they say nothing about this one.
    const state::OperationState& state = state::operation_state();
    if (result != 0 || (!state.cipher_des && !state.cipher_srotor))
        return;
    check_dlg_button(dialog, id::encrypted, 1);
    // DES takes precedence if both flags are set, so just one cipher button is checked.
    check_dlg_button(dialog, state.cipher_des ? id::cipher_des : id::cipher_srotor, 1);
}

void describe(WindowHandle dialog, const std::string& path)
{
    auto description = describe_file(path);
    // Covers input errors as well as a failed open, because describe_file returns nothing for
    // either.
    if (!description) {
        show_description(dialog, state::message::open_failed);
        return;
    }
    switch (description->kind) {
    case FileKind::DescribedProgram:
        // This text comes from the file itself, so it skips the string loading that the other
        // kinds need.
        state::set_message_text(std::move(description->text));
        set_dlg_item_text(dialog, id::description, state::message_text());
        break;
    case FileKind::NotExecutable:
        show_description(dialog, state::message::describe_not_executable);
        break;
    case FileKind::DosProgram:
        show_description(dialog, state::message::describe_dos_program);
        break;
    case FileKind::UndescribedProgram:
        show_description(dialog, state::message::describe_windows_program);
        break;
    }
}

bool initialise(WindowHandle dialog)
{
    // Copied, so the later steps work on the same path even if the operation state changes
    // meanwhile.
    const std::string path = state::operation_state().info_path;
    // Only the displayed text is converted and shortened; the file is accessed by the original
    // path.
    set_dlg_item_text(dialog, id::path, state::shorten_path(platform::oem_to_ansi(path), id::shown_path_limit));
    state::FileEntry entry;
    // The dialog still opens, with just the path and the failure text; the size, date and check
    // boxes are left untouched.
    if (state::query_file_entry(path, entry) != 0) {
        show_description(dialog, state::message::open_failed);
        return true;
    }
    show_entry(dialog, entry);
    show_cipher(dialog, path);
    describe(dialog, path);
    return true;
}

}

bool DATEIINFODLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam)
{
    switch (message) {
    case MessageId::InitDialog:
        return initialise(dialog);
    case MessageId::Command:
        return end_on_ok(dialog, word);
    default:
        return false;
    }
}

int run_file_information_dialog(WindowHandle parent)
{
    // The dialog only informs, so its result is dropped and the caller gets 0 however it ended.
    dialog_box(id::template_number, parent, DATEIINFODLGPROC);
    return 0;
}

}
