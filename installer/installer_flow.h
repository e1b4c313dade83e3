#pragma once

#include "platform/ui/handles.h"

#include <functional>
#include <string_view>

// The installer's one sequence: read the setup script, ask for the target
// directory, test the free space, copy, make the Program Manager group,
// report completion. The copy and the group are steps of their own, handed in.
namespace installer {

struct InstallerSteps {
    // Copies what the script's section lists; false when a copy step failed or
    // was aborted, or the user ended the installation.
    std::function<bool(std::string_view section)> install_files;
    // Enters the program in Program Manager; its outcome is not evaluated.
    std::function<void(platform::ui::WindowHandle parent)> create_program_group;
    // Registers the DDE client's class (first instance) and makes its window;
    // false ends the installer. None: nothing to prepare.
    std::function<bool(bool first_instance)> prepare_program_manager_client;
};

// Exit codes: the installation completed, or the user cancelled it at the start.
constexpr int exit_completed_or_cancelled = 1;
// Everything else: script missing, a window that could not be made, a copy that failed or was ended.
constexpr int exit_not_installed = 0;

// Finds and loads the script, makes the installer window and registers the
// installer's classes; false (after message 372 or 393, or silently) when
// the installer cannot go on.
bool initialise_installer(const InstallerSteps& steps, bool previous_instance);

// From the start dialog to the completion message, after a successful
// initialisation; returns the exit code.
int run_installation(const InstallerSteps& steps);

// Both: the installer's whole run.
int run_installer(const InstallerSteps& steps);

}
