#pragma once

#include <string>
#include <vector>

// The desktop's own tools (update-desktop-database, xdg-mime, ...), run as
// programs of their own: never through a shell, so no text of ours is ever
// read as shell syntax.
namespace platform::desktop_menu {

// Runs the program arguments[0], looked up on PATH, with its input and error
// output on /dev/null; its standard output goes into `output` when given,
// else to /dev/null. Waits for it. Its exit status, or -1 when it could not
// be started or did not end by itself.
int run_helper_program(const std::vector<std::string>& arguments, std::string* output = nullptr);

// Brings the desktop's cache of the directory's entries up to date. Without
// update-desktop-database nothing happens: desktops also read the files.
void update_desktop_database(const std::string& applications_directory);

}
