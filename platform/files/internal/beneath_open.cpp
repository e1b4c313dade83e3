/*
 * Opens one directory inside another without following a link, through openat2 where the kernel
 * has it and plain openat otherwise. The caller owns the returned descriptor.
 */
#include "platform/files/internal/beneath_open.h"

#include "platform/files/internal/file_fault_points.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

int open_directory_beneath(int directory, const std::string& host_name)
{
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    if (!faults::openat2_missing()) {
        open_how how {};
        how.flags = flags;
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH;
        long opened = -1;
        // EAGAIN: a rename elsewhere raced the lookup; the kernel asks to try again.
        for (int attempt = 0; attempt < 8; ++attempt) {
            opened = ::syscall(SYS_openat2, directory, host_name.c_str(), &how, sizeof how);
            if (opened >= 0 || errno != EAGAIN)
                break;
        }
        // Only ENOSYS leads on to openat. Other errors, ELOOP among them, are final, as is EAGAIN
        // after the eighth attempt.
        if (opened >= 0 || errno != ENOSYS)
            return static_cast<int>(opened);
    }
    return ::openat(directory, host_name.c_str(), flags);
}

}
