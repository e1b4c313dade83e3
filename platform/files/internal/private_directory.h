#pragma once

#include "platform/files/internal/host_descriptor.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace platform {

// A directory only we may enter: a real directory (not a link), owned by
// the effective user, mode 0700, opened so that it cannot be swapped away.
struct PrivateDirectory {
    HostDescriptor descriptor;
    std::string host_path;
};

// Creates the directory (and missing parents, mode 0700) when the place lies
// on the file system `device`; nullopt when it is elsewhere or fails a check.
std::optional<PrivateDirectory> open_private_directory(const std::string& host_path, dev_t device);

}
