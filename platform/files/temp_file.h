#pragma once

#include "platform/files/file.h"

#include <cstdint>
#include <string_view>

namespace platform {

// GetTempFileName with a forced drive, made safe: the file is created
// exclusively (never through a symbolic link, owner-only permissions) in a
// private directory (mode 0700) on the file system of the drive's current
// directory, named prefix + four hexadecimal digits + ".TMP". The returned
// handle is open for reading and writing; its dos_path() begins with the
// drive letter. With the read-only attribute the file is read-only on disk.
Result<File> create_temp_file(char drive_letter, std::string_view prefix, std::uint8_t attributes = 0);

}
