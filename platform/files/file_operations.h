#pragma once

#include "platform/files/dos_error.h"

#include <string_view>

namespace platform {

// Rename within a drive always works: when the host refuses because the two
// names lie on different file systems, the file is copied (with its date,
// time and permissions) and the original deleted. Fails with FileExists (80)
// or AccessDenied (5) when the new name exists, as DOS does. A read-only file
// can be renamed.
DosError rename_file(std::string_view old_dos_path, std::string_view new_dos_path);

// Puts the new file in place of the target so that the target always holds
// either its old or its complete new content: a rename over it on the same file
// system; otherwise a copy beside the target, flushed to the disk, renamed over
// it. The new file is deleted afterwards. On failure the target is unchanged
// and the new file still exists. A read-only target is replaced as well. The
// new content takes the permissions of the target it replaces, or those of a
// file the user creates (0666 less the umask) when there was none.
[[nodiscard]] DosError replace_file(std::string_view new_dos_path, std::string_view target_dos_path);

// Deletes a file (a symbolic link as itself). A read-only file is refused with
// AccessDenied, as DOS refuses it; a directory is refused with AccessDenied.
DosError remove_file(std::string_view dos_path);

DosError make_directory(std::string_view dos_path);
// Fails with AccessDenied when the directory is not empty, CurrentDirectory
// when it is the current directory of a drive.
DosError remove_directory(std::string_view dos_path);

}
