#include "installer/installer_copy_events.h"
#include "installer/dde_client.h"
#include "installer/installer_flow.h"
#include "installer/program_group.h"

#include "resources/install/install_resources.h"

#include "platform/ui/window_system.h"

#include <cstdio>
#include <string>

namespace {

bool load_resources()
{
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

}

int main(int argc, char** argv)
{
    platform::ui::start_window_system(argc, argv);
    int result = installer::exit_failed;
    if (load_resources())
        result = installer::run_installer(program_steps());
    platform::ui::stop_window_system();
    return result;
}
