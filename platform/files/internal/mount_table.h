#pragma once

#include "platform/files/drives.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Removable media and network file systems from the host's mount table.
namespace platform {

struct MountedVolume {
    std::string mount_point;   // UTF-8, absolute
    DriveType type = DriveType::Removable;
};

// The volumes of a mount table in /proc/self/mounts format, in table order:
// network file systems as Remote; mounts under /media or /run/media, and
// mounts of a device that `is_removable_device` accepts, as Removable. The
// root file system and repeated mount points are left out.
std::vector<MountedVolume> volumes_in_mount_table(std::string_view mounts_text,
                                                  const std::function<bool(std::string_view device)>& is_removable_device);

// The same for the running system (/proc/self/mounts, /sys/block/*/removable).
std::vector<MountedVolume> mounted_volumes();

}
