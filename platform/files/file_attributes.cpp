/*
 * Maps DOS attributes onto the type, name and permission bits of host files. The public functions
 * resolve the DOS path first and then judge by the status that came with it, so a path that does
 * not resolve ends as an error, false or nothing. Only set_file_attributes changes the host,
 * through change_mode.
 */
#include "platform/files/file_attributes.h"

#include "platform/files/internal/file_fault_points.h"
#include "platform/files/internal/host_attributes.h"
#include "platform/files/internal/host_descriptor.h"
#include "platform/files/internal/host_lookup.h"

#include <cerrno>
#include <fcntl.h>
#include <string>

namespace platform {

namespace {

// A drive root gets no name, so a root kept in a host directory such as .dos is not taken for
// hidden.
std::string last_host_name(const ResolvedPath& resolved)
{
    auto slash = resolved.host_path.rfind('/');
    return resolved.is_root ? std::string() : resolved.host_path.substr(slash + 1);
}

// chmod without following a link that might be swapped in: pin the entry with O_PATH first.
DosError change_mode(const std::string& host_path, mode_t mode)
{
    HostDescriptor pinned(::open(host_path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!pinned.valid())
        return dos_error_from_errno(errno);
    struct stat status {};
    if (::fstat(pinned.get(), &status) != 0)
        return dos_error_from_errno(errno);
    // O_PATH with O_NOFOLLOW opens a link itself instead of failing, so links must be turned away
    // here.
    if (S_ISLNK(status.st_mode))
        return DosError::AccessDenied;
    // fchmod refuses an O_PATH descriptor; the /proc entry leads to the pinned file even if its
    // name has changed hands.
    auto through_descriptor = "/proc/self/fd/" + std::to_string(pinned.get());
    if (::chmod(through_descriptor.c_str(), mode) == 0)
        return DosError::None;
    if (errno != ENOENT)
        return dos_error_from_errno(errno);
    // Without /proc: the entry was checked a moment ago and is not a link.
    return ::fchmodat(AT_FDCWD, host_path.c_str(), mode, 0) == 0 ? DosError::None : dos_error_from_errno(errno);
}

}

Result<std::uint8_t> get_file_attributes(std::string_view dos_path)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    if (!resolved)
        return resolved.error();
    return dos_attributes_of(resolved->status, last_host_name(*resolved));
}

DosError set_file_attributes(std::string_view dos_path, std::uint8_t attributes)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    if (!resolved)
        return resolved.error();
    if (faults::attribute_change_fails(resolved->host_path))
        return DosError::AccessDenied;
    const auto& status = resolved->status;
    const bool read_only = (attributes & attribute::read_only) != 0;
    if (S_ISLNK(status.st_mode))
        return read_only ? DosError::AccessDenied : DosError::None;
    // Skipping chmod lets a request that changes nothing succeed on a file the user does not own.
    if (read_only == is_read_only(status))
        return DosError::None;
    mode_t permissions = status.st_mode & 07777;
    // Setting turns 0664 into 0444; clearing then gives 0644, because only the owner's write bit
    // comes back.
    return change_mode(resolved->host_path, read_only ? (permissions & ~mode_t { 0222 }) : (permissions | S_IWUSR));
}

bool is_symbolic_link(std::string_view dos_path)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    return resolved && S_ISLNK(resolved->status.st_mode);
}

std::optional<unsigned> file_permissions(std::string_view dos_path)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    if (!resolved || !S_ISREG(resolved->status.st_mode))
        return std::nullopt;
    return static_cast<unsigned>(resolved->status.st_mode & 0777);
}

// Both numbers are compared because inodes are unique only within one device. Two hard links to
// one file are the same; a symbolic link and its target are not.
bool is_same_file(std::string_view dos_path_a, std::string_view dos_path_b)
{
    auto a = resolve_dos_path(dos_path_a, Lookup::Existing);
    auto b = resolve_dos_path(dos_path_b, Lookup::Existing);
    return a && b && a->status.st_dev == b->status.st_dev && a->status.st_ino == b->status.st_ino;
}

}
