#include "installer/installer_flow.h"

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

// The file copying and the Program Manager group are steps of their own,
// plugged in here when they exist.
installer::InstallerSteps program_steps()
{
    installer::InstallerSteps steps;
    steps.install_files = [](std::string_view) {
        std::fputs("install: das Kopieren der Dateien ist noch nicht eingebaut.\n", stderr);
        return false;
    };
    steps.create_program_group = [](platform::ui::WindowHandle) {};
    return steps;
}

}

int main(int argc, char** argv)
{
    platform::ui::start_window_system(argc, argv);
    int result = installer::exit_not_installed;
    if (load_resources())
        result = installer::run_installer(program_steps());
    platform::ui::stop_window_system();
    return result;
}
