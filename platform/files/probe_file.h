#pragma once

#include "platform/files/dos_error.h"

#include <string_view>

namespace platform {

// Can this directory take new files? Creates the named file exclusively (an
// existing file or a symbolic link of that name is never opened, truncated or
// followed), closes it and deletes it again. None when all of that worked.
DosError probe_new_file(std::string_view dos_path);

}
