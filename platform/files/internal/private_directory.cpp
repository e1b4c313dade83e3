/*
 * Makes or finds a directory at an absolute path and hands it out only as an open descriptor that
 * passed the ownership and mode checks. The file system is checked before anything is created;
 * then the name is checked, opened and compared with what was opened.
 */
#include "platform/files/internal/private_directory.h"

#include "platform/files/dos_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool is_private(const struct stat& status)
{
    // Comparing with 07777 also turns down a directory with the setgid or sticky bit, so mode
    // 02700 does not pass.
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
}

// The nearest part of the path that exists decides the file system before anything is made.
bool nearest_existing_lies_on(std::string path, dev_t device)
{
    struct stat status {};
    while (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT)
            return false;
        auto slash = path.rfind('/');
        if (slash == std::string::npos)
            return false;
        path.resize(slash == 0 ? 1 : slash);
    }
    return status.st_dev == device;
}

bool make_directories(const std::string& path)
{
    // Starting at 1 skips the root slash: /a/b makes /a, then /a/b, where no further slash ends
    // the loop.
    for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        auto part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            static_cast<void>(dos_error_from_errno(errno));   // kept as the reason no temporary file can be made
            return false;
        }
        if (slash == std::string::npos)
            return true;
    }
}

}

std::optional<PrivateDirectory> open_private_directory(const std::string& host_path, dev_t device)
{
    if (host_path.empty() || host_path.front() != '/' || !nearest_existing_lies_on(host_path, device))
        return std::nullopt;
    if (!make_directories(host_path))
        return std::nullopt;
    struct stat named {};
    if (::lstat(host_path.c_str(), &named) != 0 || !is_private(named) || named.st_dev != device)
        return std::nullopt;
    // Something else could take the name between lstat and open, so the device and inode seen by
    // both must agree.
    HostDescriptor descriptor(::open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (!descriptor.valid() || ::fstat(descriptor.get(), &opened) != 0 || !is_private(opened)
        || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return std::nullopt;
    return PrivateDirectory { std::move(descriptor), host_path };
}

}
