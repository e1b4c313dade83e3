#pragma once

#include "platform/files/dos_error.h"
#include "platform/files/internal/unnamed_file.h"

#include <functional>
#include <string>
#include <sys/stat.h>

namespace platform {

// Copies a regular file to another file system: into a file without a name
// in the target's directory (where the file system cannot make one, a name
// ".vorlex-copy-..." beside the target, whose leftovers a later copy there
// removes), flushed to the disk, with the source's times and permissions, and
// only then given the target's name. On failure, or when `cancelled` answers
// true between two blocks, the copy is gone and the target is as before.
// `source_status` is the source as it was looked up; a different file found
// under its name is refused.
[[nodiscard]] DosError copy_into_place(const std::string& source_host_path, const struct stat& source_status,
                                       const std::string& target_host_path, Placement placement,
                                       const std::function<bool()>& cancelled = {});
// The same from an open descriptor (`fault_path` names it for the fault plan).
[[nodiscard]] DosError copy_descriptor_into_place(int source, const struct stat& source_status,
                                                  const std::string& fault_path, const std::string& target_host_path,
                                                  Placement placement, const std::function<bool()>& cancelled = {});

}
