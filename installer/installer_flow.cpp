/*
 * Carries an installation from the setup script to an exit code in two phases. The first loads the
 * script, makes the window and its classes, and notes the current directory as the source
 * directory. The second shows the start dialog until the space test passes, then copies, makes the
 * group and reports completion. A failure in the first phase gives exit_failed before the start
 * dialog appears.
 */
#include "installer/installer_flow.h"

#include "installer/free_space.h"
#include "installer/install_directories.h"
#include "installer/installer_texts.h"
#include "installer/installer_window.h"
#include "installer/progress_bar.h"
#include "installer/progress_dialog.h"
#include "installer/script_loading.h"
#include "installer/start_dialog.h"
#include "installer/static_text.h"

#include "platform/files/drives.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/display_capabilities.h"
#include "platform/ui/window_system.h"

namespace installer {

using namespace platform::ui;

namespace {

bool load_setup_script()
{
    // The arrow comes back on both ways out and before the message box, so no message appears
    // under a wait cursor.
    set_cursor(StandardCursor::Wait);
    platform::Result<std::string> path = locate_script();
    if (!path) {
        set_cursor(StandardCursor::Arrow);
        show_installer_message(string_id::script_not_found, true);
        return false;
    }
    const SetupScript* script = load_script(*path);
    set_cursor(StandardCursor::Arrow);
    if (!script) {
        show_installer_message(string_id::not_enough_memory, true);
        return false;
    }
    return true;
}

bool make_windows_and_classes(const InstallerSteps& steps, bool previous_instance)
{
    // A display whose capabilities cannot be read counts as colour.
    std::optional<DisplayCapabilities> display = display_capabilities();
    bool monochrome = display && display->monochrome();
    bool first = !previous_instance;
    // Classes are registered only without a previous instance; the window is made in either case.
    if (first && !register_installer_window_class())
        return false;
    if (!create_installer_window())
        return false;
    if (first && !register_static_text_class())
        return false;
    if (first && !register_progress_bar_class())
        return false;
    choose_progress_bar_colours(monochrome);
    // An empty step is skipped, since calling an empty std::function would throw.
    if (steps.prepare_program_manager_client && !steps.prepare_program_manager_client(first))
        return false;
    return true;
}

}

bool initialise_installer(const InstallerSteps& steps, bool previous_instance)
{
    if (!load_setup_script())
        return false;
    if (!make_windows_and_classes(steps, previous_instance))
        return false;
    // A current directory that cannot be read is no failure: source_directory then keeps the value
    // it had.
    if (platform::Result<std::string> current = platform::current_directory(platform::current_drive()))
        install_directories().source_directory = platform::oem_to_ansi(*current);
    return true;
}

int run_installation(const InstallerSteps& steps)
{
    for (;;) {
        MessageResult answer = run_start_dialog(installer_window());
        if (answer != 1) {
            destroy_window(installer_window());
            // A start dialog that could not be shown is no cancellation by the user.
            return answer == 0 ? exit_cancelled : exit_failed;
        }
        // Too little space leads back to the start dialog, where the user can choose again or
        // cancel.
        if (space_is_sufficient())
            break;
        show_warning(string_id::not_enough_space);
    }
    open_progress(installer_window());
    // Without a copy step the outcome is Failed, so the run ends with exit_failed and makes no
    // group.
    CopyOutcome copied = steps.install_files ? steps.install_files(installer_string(string_id::install_section))
                                             : CopyOutcome::Failed;
    if (copied != CopyOutcome::Copied)
        return copied == CopyOutcome::EndedByUser ? exit_cancelled : exit_failed;
    if (steps.create_program_group)
        steps.create_program_group(installer_window());
    show_installer_message(string_id::complete, false);
    return exit_installed;
}

int run_installer(const InstallerSteps& steps)
{
    if (!initialise_installer(steps, false))
        return exit_failed;
    return run_installation(steps);
}

}
