/*
 * Opens files that have no directory entry and links them into a directory once their content is
 * complete. Callers open with open_unnamed_file, ask unnamed_files_unsupported about errno if that
 * failed, and finish with link_unnamed_file, which goes through a second name and a rename when
 * the target is already there.
 */
#include "platform/files/internal/unnamed_file.h"

#include "platform/files/internal/file_fault_points.h"
#include "platform/files/test_hooks.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace platform {

// Through /proc, which needs no privilege; AT_EMPTY_PATH where /proc is missing needs one.
int link_descriptor(int file, int directory, const std::string& name)
{
    std::string proc_path = "/proc/self/fd/" + std::to_string(file);
    // The /proc entry is a symbolic link to the open file; without AT_SYMLINK_FOLLOW the call
    // would try to link that entry itself.
    if (::linkat(AT_FDCWD, proc_path.c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return -1;
    return ::linkat(file, "", directory, name.c_str(), AT_EMPTY_PATH);
}

HostDescriptor open_unnamed_file(int directory, int access, mode_t mode)
{
    if (faults::unnamed_files_unavailable() || faults::named_temp_files_forced()) {
        errno = EOPNOTSUPP;
        return HostDescriptor();
    }
    // O_TMPFILE needs write access in `access`. O_EXCL is left out because it would forbid linking
    // the file later.
    return HostDescriptor(::openat(directory, ".", O_TMPFILE | access | O_CLOEXEC, mode));
}

bool unnamed_files_unsupported(int host_errno)
{
    // EISDIR and EINVAL are what kernels and file systems without O_TMPFILE answer.
    return host_errno == EOPNOTSUPP || host_errno == EISDIR || host_errno == EINVAL;
}

std::string copy_name()
{
    unsigned int value = 0;
    if (::getrandom(&value, sizeof value, 0) != sizeof value)
        value = static_cast<unsigned int>(::getpid()) * 2654435761u + static_cast<unsigned int>(::time(nullptr));
    // Eight digits and the closing zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return copy_name_prefix + std::string(text);
}

DosError link_unnamed_file(int file, int directory, const std::string& name, Placement placement)
{
    if (link_descriptor(file, directory, name) == 0)
        return DosError::None;
    if (errno != EEXIST)
        return dos_error_from_errno(errno);
    if (placement == Placement::NeverReplace)
        return DosError::AccessDenied;
    // A link never replaces: the complete file gets a name beside the target for the moment of the rename.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Another file may already hold the random name, so EEXIST alone draws a new one.
        std::string beside = copy_name();
        if (link_descriptor(file, directory, beside) != 0) {
            if (errno == EEXIST)
                continue;
            return dos_error_from_errno(errno);
        }
        if (::renameat(directory, beside.c_str(), directory, name.c_str()) == 0)
            return DosError::None;
        // unlinkat may overwrite errno, so the reason the rename failed is saved first.
        int host_errno = errno;
        ::unlinkat(directory, beside.c_str(), 0);
        return dos_error_from_errno(host_errno);
    }
    return DosError::CannotMake;
}

}
