/*
 * Connects the copying code to the installer's dialogs: numeric answers from the dialog helpers
 * become the enum values the copying expects, and the result of the copy is remembered. One object
 * serves as both event handler and progress display, and its remembered result later separates an
 * ending by the user from a failure.
 */
#include "installer/installer_copy_events.h"

#include "installer/copy_answers.h"
#include "installer/copy_filter.h"
#include "installer/installer_dialog_controls.h"
#include "installer/installer_texts.h"
#include "installer/progress_dialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace installer {

ErrorAnswer InstallerCopyEvents::copy_error(int code, std::string_view path)
{
    // Any number other than 1 or 2, 0 included, ends the copying.
    switch (answer_copy_error(code, path)) {
    case 1:
        return ErrorAnswer::Ignore;
    case 2:
        return ErrorAnswer::Retry;
    default:
        return ErrorAnswer::Abort;
    }
}

bool InstallerCopyEvents::copy_progress(int stage, std::string_view entry)
{
    return answer_copy_progress(stage, entry) != 0;
}

DiskAnswer InstallerCopyEvents::need_disk(char disk, std::string& directory)
{
    // The numbers are read differently from those in copy_error: here 1 means that no disk was
    // given, and 2 that the search is to be repeated. Anything else aborts.
    switch (answer_need_disk(disk, directory)) {
    case 1:
        return DiskAnswer::NotGiven;
    case 2:
        return DiskAnswer::TryAgain;
    default:
        return DiskAnswer::Abort;
    }
}

bool InstallerCopyEvents::copy_filter(int, std::string_view entry)
{
    return copied_by_installer(entry);
}

// A drive without a disk makes the file search fail here; there is no
// critical-error box to hold back around the copy.
void InstallerCopyEvents::copy_begin() {}

void InstallerCopyEvents::copy_end(int result)
{
    m_last_result = result;
}

void InstallerCopyEvents::copying_begins(std::size_t total)
{
    set_progress_line(progress_dialog_id::line_1, "%s", installer_string(string_id::copying_file).c_str());
    // The bar takes a 16-bit range. A total of 70000 is held at 65535; the cast alone would wrap
    // it to 4464.
    std::size_t range = std::min<std::size_t>(total, std::numeric_limits<std::uint16_t>::max());
    set_progress_range(static_cast<std::uint16_t>(range));
}

CopyOutcome install_files_through_dialogs(std::string_view section)
{
    InstallerCopyEvents events;
    if (install_files(section, events, events))
        return CopyOutcome::Copied;
    // Read only after install_files has returned false, which by itself does not say why. Both
    // ended codes, before or after a file, count as the user's decision.
    const int result = events.last_result();
    return result == copy_result::ended_after_file || result == copy_result::ended_before_file
               ? CopyOutcome::EndedByUser
               : CopyOutcome::Failed;
}

}
