/*
 * Maps host errno values onto the smaller set of DOS codes and remembers the last nonzero one for
 * the current thread. Several errnos share a DOS code, so last_host_error is the way to tell them
 * apart, for example ENOSPC and EDQUOT, both DiskFull.
 */
#include "platform/files/dos_error.h"

#include <cerrno>

namespace platform {

namespace {
thread_local int t_last_host_error = 0;
}

int last_host_error()
{
    return t_last_host_error;
}

void clear_last_host_error()
{
    t_last_host_error = 0;
}

DosError dos_error_from_errno(int host_errno)
{
    // Zero is not stored, so translating a success after an EIO still leaves EIO to be read until
    // the next failure or a clear.
    if (host_errno != 0)
        t_last_host_error = host_errno;
    switch (host_errno) {
    case 0:
        return DosError::None;
    case ENOENT:
        return DosError::FileNotFound;
    case ENOTDIR:
        return DosError::PathNotFound;
    case EMFILE:
    case ENFILE:
        return DosError::TooManyOpenFiles;
    case EBADF:
        return DosError::InvalidHandle;
    case ENOMEM:
        return DosError::InsufficientMemory;
    case EXDEV:
        return DosError::NotSameDevice;
    case EROFS:
        return DosError::WriteProtected;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return DosError::DriveNotReady;
    case EIO:
        return DosError::ReadFault;
    case ETXTBSY:
    case EAGAIN:
        return DosError::SharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DosError::DiskFull;
    case EEXIST:
        return DosError::FileExists;
    case EINVAL:
        return DosError::InvalidParameter;
    case ENAMETOOLONG:
        return DosError::FilenameTooLong;
    default:
        // EACCES, EPERM, EISDIR, ELOOP, ENOTEMPTY, EBUSY and the rest: DOS only knows "denied".
        return DosError::AccessDenied;
    }
}

}
