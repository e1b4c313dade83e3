/*
 * Starts the window system, loads the resources and runs either the installation or the picture
 * gallery, whose result becomes the exit code. The installer's steps are bound here, so the flow
 * itself does not depend on the copy dialogs or on DDE.
 */
#include "installer/installer_copy_events.h"
#include "installer/dde_client.h"
#include "installer/installer_flow.h"
#include "installer/installer_gallery.h"
#include "installer/program_group.h"

#include "resources/install/install_resources.h"

#include "platform/ui/window_system.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Used by the gallery only; an installation locates its script itself.
std::string_view distribution_script_text();

namespace {

bool load_resources()
{
    // Failures are collected rather than returned at once, so one run reports both templates and
    // icons.
    bool loaded = true;
    for (const std::string& error : resources::install::load_dialog_templates()) {
        std::fprintf(stderr, "install: dialog template %s\n", error.c_str());
        loaded = false;
    }
    if (!resources::install::register_icons()) {
        std::fputs("install: an icon could not be read\n", stderr);
        loaded = false;
    }
    return loaded;
}

// The file copying through the installer's dialogs, then the Program
// Manager group over DDE.
installer::InstallerSteps program_steps()
{
    installer::InstallerSteps steps;
    steps.install_files = installer::install_files_through_dialogs;
    steps.create_program_group = installer::create_program_group;
    steps.prepare_program_manager_client = installer::prepare_program_manager_client;
    return steps;
}

int usage()
{
    std::fputs("Aufruf: install | install --gallery VERZEICHNIS\n", stderr);
    return installer::exit_failed;
}

}

int main(int argc, char** argv)
{
    // The command line of an installation is not read; only the gallery has one.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // `--gallery` alone, with too many arguments or with letters attached prints the usage; other
    // arguments are ignored and the installation runs.
    bool gallery = arguments.size() == 2 && arguments[0] == "--gallery";
    if (!gallery && !arguments.empty() && arguments[0].rfind("--gallery", 0) == 0)
        return usage();
    // Qt reads the variable when it starts, so it is set before start_window_system; the 0 keeps a
    // value already in the environment.
    if (gallery)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    platform::ui::start_window_system(argc, argv);
    // Stays exit_failed when the resources do not load; the window system is stopped in that case
    // too.
    int result = installer::exit_failed;
    if (load_resources()) {
        result = gallery ? installer::render_installer_gallery(arguments[1], distribution_script_text())
                         : installer::run_installer(program_steps());
    }
    platform::ui::stop_window_system();
    return result;
}
