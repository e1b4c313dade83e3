#pragma once

#include <string>

// Opening one name inside a directory descriptor without ever passing a
// symbolic link or leaving the directory.
namespace platform {

// A descriptor of the directory `host_name` inside `directory`, or -1 with
// errno (ELOOP for a link, ENOTDIR for something that is not a directory).
// openat2 with RESOLVE_NO_SYMLINKS and RESOLVE_BENEATH; where the kernel
// lacks it (ENOSYS), openat with O_NOFOLLOW. `host_name` is one component.
int open_directory_beneath(int directory, const std::string& host_name);

}
