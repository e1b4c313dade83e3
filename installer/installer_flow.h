#pragma once

#include "platform/ui/handles.h"

#include <functional>
#include <string_view>

// The installer's one sequence: read the setup script, ask for the target
// directory, test the free space, copy, make the Program Manager group,
// report completion. The copy and the group are steps of their own, handed in.
namespace installer {

// How the copy of the script's files ended.
enum class CopyOutcome { Copied, EndedByUser, Failed };

struct InstallerSteps {
    // Copies what the script's section lists.
    std::function<CopyOutcome(std::string_view section)> install_files;
    // Enters the program in Program Manager; its outcome is not evaluated.
    std::function<void(platform::ui::WindowHandle parent)> create_program_group;
    // Registers the DDE client's class (first instance) and makes its window;
    // false ends the installer. None: nothing to prepare.
    std::function<bool(bool first_instance)> prepare_program_manager_client;
};

// Exit codes as scripts and desktops read them on this platform: installed;
// cancelled or ended by the user; failed (script missing, a window that could
// not be made, a copy that failed or was aborted at its error).
constexpr int exit_installed = 0;
constexpr int exit_cancelled = 1;
constexpr int exit_failed = 2;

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
