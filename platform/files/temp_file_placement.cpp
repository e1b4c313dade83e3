/*
 * Makes a temporary file in the directory of a target file, and later gives the finished file the
 * target's name. The two functions share no state but the File that the caller carries from one to
 * the other. Each resolves the DOS path for itself, so the second judges the target as it is by
 * then, not as it was when the temporary file was made.
 */
#include "platform/files/temp_file.h"

#include "platform/files/internal/file_fault_points.h"
#include "platform/files/internal/file_from_descriptor.h"
#include "platform/files/internal/file_placement.h"
#include "platform/files/internal/host_attributes.h"
#include "platform/files/internal/host_descriptor.h"
#include "platform/files/internal/host_lookup.h"
#include "platform/files/internal/unnamed_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

Result<File> create_unnamed_temp_file_beside(std::string_view target_dos_path, std::string_view prefix,
                                             TargetFound* found)
{
    if (faults::temp_file_fails())
        return DosError::AccessDenied;
    auto target = resolve_dos_path(target_dos_path, Lookup::MayBeMissing);
    if (!target)
        return target.error();
    // Filled in before the refusals below, so that the caller learns of the target even when the
    // call then fails with AccessDenied.
    if (found)
        *found = { target->exists, format_dos_path(target->dos) };
    // The mode bits of a symbolic link say nothing about write permission, so only other files are
    // tested for being read-only.
    if (target->is_root
        || (target->exists && (S_ISDIR(target->status.st_mode)
                               || (!S_ISLNK(target->status.st_mode) && is_read_only(target->status)))))
        return DosError::AccessDenied;
    HostDescriptor directory(::open(target->host_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid())
        return dos_error_from_errno(errno);
    HostDescriptor file = open_unnamed_file(directory.get(), O_RDWR, 0600);
    if (file.valid())
        return FileFromDescriptor::adopt(std::move(file), {}, {}, OpenMode::ReadWrite);
    if (!unnamed_files_unsupported(errno))
        return dos_error_from_errno(errno);
    // The drive counts from zero: 0 gives 'A', 2 gives 'C'.
    return create_unnamed_temp_file(static_cast<char>('A' + target->dos.drive), prefix);
}

DosError put_temp_file_in_place(File& file, std::string_view target_dos_path, const std::function<bool()>& cancelled,
                                 std::optional<unsigned> permissions, PlacingFlush flush)
{
    const int descriptor = FileFromDescriptor::descriptor_of(file);
    if (descriptor < 0)
        return DosError::InvalidHandle;
    auto target = resolve_dos_path(target_dos_path, Lookup::MayBeMissing);
    if (!target)
        return target.error();
    if (target->is_root || (target->exists && S_ISDIR(target->status.st_mode)))
        return DosError::AccessDenied;
    struct stat source {};
    if (::fstat(descriptor, &source) != 0)
        return dos_error_from_errno(errno);
    // Same device and inode: the open file already is the target, so there is nothing to place.
    if (target->exists && source.st_dev == target->status.st_dev && source.st_ino == target->status.st_ino)
        return DosError::None;

    // The content goes out before the file gets its name, so a failure here leaves the target as
    // it was.
    if (DosError written = write_out_for_placing(file, flush); written != DosError::None)
        return written;
    HostDescriptor directory(::open(target->host_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid())
        return dos_error_from_errno(errno);
    const std::string target_name = target->host_path.substr(target->host_path.rfind('/') + 1);
    return name_complete_file(file, directory.get(), target_name, target->host_path, flush, permissions, cancelled);
}

}
