/*
 * Puts a finished temporary file under its final name. The caller runs write_out_for_placing
 * first, then name_complete_file, which looks at what holds the name, sets the mode and links or
 * renames the file. The flag `flushed` steers the loop: while it is false only a free name may be
 * taken, and once it is true the file may replace another. When the name lies on another file
 * system the loop ends and the data is copied instead.
 */
#include "platform/files/internal/file_placement.h"

#include "platform/files/internal/file_copy.h"
#include "platform/files/internal/file_fault_points.h"
#include "platform/files/internal/file_from_descriptor.h"
#include "platform/files/internal/host_attributes.h"
#include "platform/files/internal/unnamed_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Gives the file `name` in `directory` only where nothing has that name yet: None; FileExists when
// the name is taken; InvalidFunction where the file system cannot rename without replacing.
DosError take_free_name(int descriptor, const std::string& host_path, int directory, const std::string& name)
{
    // RENAME_NOREPLACE joins the check and the rename in one step, so a file that appeared after
    // the caller's lookup is not overwritten.
    int result = host_path.empty()
        ? link_descriptor(descriptor, directory, name)
        : ::renameat2(AT_FDCWD, host_path.c_str(), directory, name.c_str(), RENAME_NOREPLACE);
    if (result == 0)
        return DosError::None;
    if (errno == EEXIST)
        return DosError::FileExists;
    if (errno == EINVAL && !host_path.empty())
        return DosError::InvalidFunction;
    return dos_error_from_errno(errno);
}

// Over whatever has the name; the directory entry is flushed after it.
DosError replace_name(int descriptor, const std::string& host_path, int directory, const std::string& name)
{
    DosError named = DosError::None;
    if (host_path.empty())
        named = link_unnamed_file(descriptor, directory, name, Placement::Replace);
    else if (::renameat(AT_FDCWD, host_path.c_str(), directory, name.c_str()) != 0)
        named = dos_error_from_errno(errno);
    if (named == DosError::None) {
        faults::disk_flush_made();
        ::fsync(directory);
    }
    return named;
}

}

DosError write_out_for_placing(File& file, PlacingFlush flush)
{
    bool written = flush == PlacingFlush::Always ? file.flush_to_disk() : file.write_out();
    return written ? DosError::None : DosError::WriteFault;
}

DosError name_complete_file(File& file, int directory, const std::string& name, const std::string& copy_target,
                            PlacingFlush flush, std::optional<unsigned> permissions,
                            const std::function<bool()>& cancelled)
{
    const int descriptor = FileFromDescriptor::descriptor_of(file);
    if (descriptor < 0)
        return DosError::InvalidHandle;
    const std::string& host_path = FileFromDescriptor::host_path_of(file);
    bool flushed = flush == PlacingFlush::Always;
    struct stat opened {};
    // A second round only when a file took the free name meanwhile; flushed by then, the file replaces it.
    for (;;) {
        // A link's own mode (0777) says nothing about the file that takes its place.
        mode_t mode = 0666 & ~process_umask();
        struct stat existing {};
        if (::fstatat(directory, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(existing.st_mode))
                return DosError::AccessDenied;
            // Unless `permissions` are given, a umask of 022 makes a new name 0644, while
            // replacing a regular file of mode 0600 keeps 0600.
            if (S_ISREG(existing.st_mode))
                mode = existing.st_mode & 07777;
            // The data goes to the disk before the old file loses its name, or a crash could leave
            // neither content.
            if (!flushed && !file.flush_to_disk())
                return DosError::WriteFault;
            flushed = true;
        } else if (errno != ENOENT) {
            return dos_error_from_errno(errno);
        }
        if (permissions)
            mode = static_cast<mode_t>(*permissions & 07777);
        // The mode is set before the name, so the file does not show up with its temporary one;
        // `opened` is read afterwards so that a copy below is handed the final status.
        if (::fchmod(descriptor, mode) != 0 || ::fstat(descriptor, &opened) != 0)
            return dos_error_from_errno(errno);
        if (faults::rename_crosses_file_systems())
            break;

        if (!flushed) {
            DosError named = take_free_name(descriptor, host_path, directory, name);
            if (named == DosError::NotSameDevice)
                break;
            if (named != DosError::FileExists && named != DosError::InvalidFunction)
                return named;
            // Both answers left, a taken name and a host that cannot rename without replacing,
            // lead to replace_name, which needs the data on the disk.
            if (!file.flush_to_disk())
                return DosError::WriteFault;
            flushed = true;
            // Another round gives the newcomer the directory check and lets its mode be taken
            // over.
            if (named == DosError::FileExists)
                continue;
        }
        DosError named = replace_name(descriptor, host_path, directory, name);
        if (named != DosError::NotSameDevice)
            return named;
        break;
    }
    return copy_descriptor_into_place(descriptor, opened, host_path, copy_target, Placement::Replace, cancelled);
}

}
