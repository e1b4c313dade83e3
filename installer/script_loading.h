#pragma once

#include "installer/setup_script.h"

#include "platform/files/result.h"

#include <string>
#include <string_view>

// Finding the setup script and loading it. A loaded script stays in memory,
// unchanged, until the installer ends.
namespace installer {

// The script's file name.
constexpr std::string_view script_file_name = "vorlex20.inf";

// The full DOS path of the script, searched where OpenFile searches a name
// (the current directory, the Windows directory, the installer's own
// directory, the directories of PATH).
platform::Result<std::string> locate_script();

// Opens the file (a DOS path) and compiles it. When the file does not open,
// the target directory's "system" subdirectory, the target directory, the
// current directory and the directories of PATH are tried, each joined with
// the path. None when no file opens, it cannot be read, it is longer than
// max_script_size bytes or holds a field longer than max_field_length. The
// first script loaded becomes `default_script`.
const SetupScript* load_script(std::string_view dos_path);

// Keeps a compiled script until the installer ends; the first one kept
// becomes `default_script`.
const SetupScript* keep_script(SetupScript script);

// The first script loaded; every lookup that names no script uses it.
const SetupScript* default_script();
// Forgets every loaded script (tests).
void unload_scripts();

}
