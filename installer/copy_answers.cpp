/*
 * Translates between the copy step's events and the installer's dialogs, handing each event on and
 * turning the outcome into the int codes the event handler expects, with no state of its own.
 */
#include "installer/copy_answers.h"

#include "installer/copy_error_dialog.h"
#include "installer/copy_events.h"
#include "installer/copy_filter.h"
#include "installer/disk_dialog.h"
#include "installer/installer_dialog_controls.h"
#include "installer/installer_texts.h"
#include "installer/installer_window.h"
#include "installer/progress_dialog.h"
#include "installer/script_lookups.h"

namespace installer {

int answer_copy_progress(int stage, std::string_view entry)
{
    if (stage == copy_stage::before_file) {
        std::string label;
        // An entry without field 2 leaves the line as it was.
        if (get_field(entry, 2, label))
            set_progress_line(progress_dialog_id::line_2, installer_string(string_id::copying_from).c_str(),
                              label.c_str());
    } else if (stage == copy_stage::after_file) {
        advance_progress(1);
    }
    // Runs after the display was updated, and for any stage, so messages are also handled when
    // nothing was drawn.
    return pump_pending_messages() ? 1 : 0;
}

int answer_copy_filter(std::string_view entry)
{
    return copied_by_installer(entry) ? 1 : 0;
}

int answer_need_disk(char disk, std::string& path)
{
    return ask_for_disk(disk, path);
}

int answer_copy_error(int code, std::string_view path)
{
    return report_copy_error(code, path);
}

}
