/*
 * Turns the text of a mount table into a list of volumes, deciding for each entry whether it is
 * remote, removable or of no interest. The parser gets the table as text and the device test as a
 * callback, so it reads neither /proc nor /sys itself. mounted_volumes supplies both from the
 * running system and then drops mount points that are not reachable directories.
 */
#include "platform/files/internal/mount_table.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr std::array remote_file_systems {
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p", "afs", "ncpfs",
    "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.davfs2", "fuse.rclone", "lustre",
};

// Mount tables write blanks, tabs, newlines and backslashes as octal escapes.
std::string unescape_mount_field(std::string_view field)
{
    std::string result;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits after it is copied as it stands. With them, \040
        // becomes 0 * 64 + 4 * 8 + 0 = 32, a blank, and the index moves past the digits.
        if (field[i] == '\\' && i + 3 < field.size()) {
            auto digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                result += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        result += field[i];
    }
    return result;
}

bool is_remote(std::string_view file_system)
{
    return std::find(remote_file_systems.begin(), remote_file_systems.end(), file_system) != remote_file_systems.end();
}

bool is_media_mount(std::string_view mount_point)
{
    return mount_point.starts_with("/media/") || mount_point.starts_with("/run/media/");
}

bool read_removable_flag(const std::string& block_name)
{
    std::ifstream flag("/sys/block/" + block_name + "/removable");
    char value = '0';
    return flag.get(value) && value == '1';
}

// "sdb1" -> "sdb", "mmcblk0p1" -> "mmcblk0", "nvme0n1p2" -> "nvme0n1".
std::string whole_disk_name(std::string name)
{
    while (!name.empty() && name.back() >= '0' && name.back() <= '9')
        name.pop_back();
    // The p goes only when a digit stands before it: mmcblk0p1 is mmcblk0p by now and ends as
    // mmcblk0, while sdp1 is sdp and keeps the p of its disk name.
    if (name.size() >= 2 && name.back() == 'p' && name[name.size() - 2] >= '0' && name[name.size() - 2] <= '9')
        name.pop_back();
    return name;
}

bool host_device_is_removable(std::string_view device)
{
    if (!device.starts_with("/dev/"))
        return false;
    std::string name(device.substr(5));
    if (name.empty() || name.find('/') != std::string::npos)
        return false;
    // Partitions have no entry directly in /sys/block, so sdb answers by its own name and sdb1
    // only through sdb.
    return read_removable_flag(name) || read_removable_flag(whole_disk_name(name));
}

}

std::vector<MountedVolume> volumes_in_mount_table(std::string_view mounts_text,
                                                  const std::function<bool(std::string_view device)>& is_removable_device)
{
    std::vector<MountedVolume> volumes;
    std::istringstream lines { std::string(mounts_text) };
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mount_point, file_system;
        if (!(fields >> device >> mount_point >> file_system))
            continue;
        // Unescaping waits until the line is split, or a blank in a mount point would cut it into
        // two fields.
        mount_point = unescape_mount_field(mount_point);
        if (mount_point.empty() || mount_point.front() != '/' || mount_point == "/")
            continue;
        DriveType type;
        // The file system type decides first, so a network share mounted under /media is Remote.
        if (is_remote(file_system))
            type = DriveType::Remote;
        else if (is_media_mount(mount_point) || is_removable_device(unescape_mount_field(device)))
            type = DriveType::Removable;
        else
            continue;
        auto same_point = [&](const MountedVolume& volume) { return volume.mount_point == mount_point; };
        if (std::none_of(volumes.begin(), volumes.end(), same_point))
            volumes.push_back({ mount_point, type });
    }
    return volumes;
}

std::vector<MountedVolume> mounted_volumes()
{
    std::ifstream table("/proc/self/mounts");
    std::stringstream text;
    text << table.rdbuf();
    auto volumes = volumes_in_mount_table(text.str(), host_device_is_removable);
    // A mount can also cover a single file, or be gone since the table was read; neither is kept
    // as a volume.
    std::erase_if(volumes, [](const MountedVolume& volume) {
        struct stat status {};
        return ::stat(volume.mount_point.c_str(), &status) != 0 || !S_ISDIR(status.st_mode);
    });
    return volumes;
}

}
