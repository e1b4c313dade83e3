/*
 * Tests a directory by creating an empty file in it and deleting that file again.
 */
#include "platform/files/probe_file.h"

#include "platform/files/drives.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

DosError probe_new_file(std::string_view dos_path)
{
    auto host = host_path(dos_path, true);
    if (!host)
        return host.error();
    int descriptor = ::open(host->c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_WRONLY, 0600);
    if (descriptor < 0)
        return dos_error_from_errno(errno);
    // A failed close is remembered, not returned at once, so that the file is still deleted.
    bool closed = ::close(descriptor) == 0;
    if (::unlink(host->c_str()) != 0)
        return dos_error_from_errno(errno);
    return closed ? DosError::None : DosError::WriteFault;
}

}
