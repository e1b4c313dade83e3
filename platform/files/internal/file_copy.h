#pragma once

#include "platform/files/dos_error.h"

#include <string>
#include <sys/stat.h>

namespace platform {

enum class Placement { NeverReplace, Replace };

// Copies a regular file to another file system: into a new temporary name
// beside the target (created exclusively, never through a link), flushed to
// the disk, with the source's times and permissions, then renamed to the
// target. On failure the temporary copy is removed and the target is as
// before. `source_status` is the source as it was looked up; a different
// file found under its name is refused.
[[nodiscard]] DosError copy_into_place(const std::string& source_host_path, const struct stat& source_status,
                                       const std::string& target_host_path, Placement placement);

}
