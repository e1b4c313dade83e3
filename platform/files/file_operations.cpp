/*
 * Renames, replaces and deletes files and makes and removes directories with DOS rules on top of
 * host calls. The functions resolve their paths, refuse what DOS forbids, and only then change the
 * host, because the host itself would often allow it. Renaming and replacing try a host rename
 * first and fall back to copying and deleting when the two places lie on different file systems.
 * The helpers report failure through errno, which must be read before another call can change it.
 */
#include "platform/files/file_operations.h"

#include "platform/text_and_time/charset.h"
#include "platform/files/internal/drive_state.h"
#include "platform/files/internal/file_copy.h"
#include "platform/files/internal/file_fault_points.h"
#include "platform/files/internal/host_attributes.h"
#include "platform/files/internal/host_descriptor.h"
#include "platform/files/internal/host_lookup.h"
#include "platform/files/internal/host_names.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool same_identity(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The data of a file that is about to take another's place reaches the disk first.
DosError flush_file_to_disk(const std::string& host_path)
{
    // O_NONBLOCK keeps the open from hanging should the name now lead to a pipe. A read-only
    // descriptor is enough for fsync.
    HostDescriptor file(::open(host_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    faults::disk_flush_made();
    if (!file.valid() || ::fsync(file.get()) != 0)
        return dos_error_from_errno(errno);
    return DosError::None;
}

// A rename lasts through a crash only once the directory holding the name is on disk. The result
// is dropped because the rename has already taken place by then.
void flush_directory(const std::string& host_directory)
{
    HostDescriptor directory(::open(host_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    faults::disk_flush_made();
    if (directory.valid())
        ::fsync(directory.get());
}

bool rename_refused_across_file_systems(int result)
{
    return result != 0 && errno == EXDEV;
}

// Returns 0, or -1 with errno set. A name already taken is reported as EACCES whether the kernel
// or the check below finds it.
int rename_never_replacing(const std::string& from, const std::string& to)
{
    if (faults::rename_crosses_file_systems()) {
        errno = EXDEV;
        return -1;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno == EEXIST)
        errno = EACCES;
    // EINVAL can also mean that a directory would move into itself; the plain rename below then
    // fails with the same error.
    if (errno != EINVAL)
        return -1;
    // A file system without RENAME_NOREPLACE.
    struct stat existing {};
    // lstat makes a dangling link count as a taken name; stat would miss it.
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EACCES;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

int rename_replacing(const std::string& from, const std::string& to)
{
    if (faults::rename_crosses_file_systems()) {
        errno = EXDEV;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}

DosError rename_file(std::string_view old_dos_path, std::string_view new_dos_path)
{
    auto source = resolve_dos_path(old_dos_path, Lookup::Existing);
    if (!source)
        return source.error();
    auto target = resolve_dos_path(new_dos_path, Lookup::MayBeMissing);
    if (!target)
        return target.error();
    // DOS drives are compared, not host devices, so two drives on one host file system still
    // refuse the rename.
    if (source->dos.drive != target->dos.drive)
        return DosError::NotSameDevice;
    if (source->is_root || target->is_root)
        return DosError::AccessDenied;

    std::string target_host = target->host_path;
    if (target->exists) {
        // Only the same entry under another spelling of its name may be renamed onto itself.
        const auto& old_name = source->dos.components.back();
        const auto& typed_name = split_last_component(new_dos_path).last;
        // Identity alone would let a second hard link pass, so the directory and the name must
        // agree too. Renaming README.TXT to readme.txt passes all three tests.
        if (!same_identity(source->status, target->status) || source->host_directory != target->host_directory
            || !oem_equal_ignoring_case(old_name, typed_name))
            return DosError::AccessDenied;
        auto typed = host_name_of(typed_name);
        if (!typed)
            return DosError::AccessDenied;
        // The lookup found the existing entry, so its host path may carry the old spelling; the
        // new one is built from the name as typed.
        target_host = join_host_path(target->host_directory, *typed);
        if (target_host == source->host_path)
            return DosError::None;
        return rename_replacing(source->host_path, target_host) == 0 ? DosError::None : dos_error_from_errno(errno);
    }

    int result = rename_never_replacing(source->host_path, target_host);
    if (result == 0)
        return DosError::None;
    if (!rename_refused_across_file_systems(result))
        return dos_error_from_errno(errno);
    // Only regular files are moved by copying; a directory or a link on another file system is
    // refused.
    if (!S_ISREG(source->status.st_mode))
        return DosError::NotSameDevice;
    DosError copied = copy_into_place(source->host_path, source->status, target_host, Placement::NeverReplace);
    if (copied != DosError::None)
        return copied;
    if (::unlink(source->host_path.c_str()) != 0) {
        // The source could not be deleted, so the copy is taken back to leave one file, not two.
        // The first errno is saved because the second unlink may overwrite it.
        int host_errno = errno;
        ::unlink(target_host.c_str());
        return dos_error_from_errno(host_errno);
    }
    return DosError::None;
}

DosError replace_file(std::string_view new_dos_path, std::string_view target_dos_path)
{
    auto source = resolve_dos_path(new_dos_path, Lookup::Existing);
    if (!source)
        return source.error();
    if (!S_ISREG(source->status.st_mode))
        return DosError::AccessDenied;
    auto target = resolve_dos_path(target_dos_path, Lookup::MayBeMissing);
    if (!target)
        return target.error();
    // A symbolic link is accepted as the target: the rename replaces the link itself and leaves
    // what it points to alone.
    if (target->is_root || (target->exists && S_ISDIR(target->status.st_mode)))
        return DosError::AccessDenied;
    // Both names already lead to the same data, and a host rename between two links of one file
    // would do nothing.
    if (target->exists && same_identity(source->status, target->status))
        return DosError::None;

    // The engines' new files are private while they are made; in place they get
    // the target's permissions, or those of any file the user creates.
    mode_t mode = target->exists ? (target->status.st_mode & 07777) : (0666 & ~process_umask());
    // With umask 022 a new target gets 0666 & ~022 = 0644. The mode is set before the rename, so
    // the target never appears with the private permissions.
    if (::chmod(source->host_path.c_str(), mode) != 0)
        return dos_error_from_errno(errno);
    // The copy below receives this status, so it must show the new mode; the file type bits are
    // kept, as in 0100600 becoming 0100644.
    source->status.st_mode = (source->status.st_mode & ~mode_t(07777)) | mode;

    // Without this flush a crash could leave the target's name on a file whose data never reached
    // the disk.
    if (DosError flushed = flush_file_to_disk(source->host_path); flushed != DosError::None)
        return flushed;
    int result = rename_replacing(source->host_path, target->host_path);
    if (result == 0) {
        flush_directory(target->host_directory);
        return DosError::None;
    }
    if (!rename_refused_across_file_systems(result))
        return dos_error_from_errno(errno);
    // Fail before the target changes when the new file could not be deleted afterwards.
    if (::access(source->host_directory.c_str(), W_OK | X_OK) != 0)
        return DosError::AccessDenied;
    DosError copied = copy_into_place(source->host_path, source->status, target->host_path, Placement::Replace);
    if (copied != DosError::None)
        return copied;
    // An error at this point means that the target already holds the new data and the source
    // remains beside it. The old target is gone, so nothing can be undone.
    return ::unlink(source->host_path.c_str()) == 0 ? DosError::None : dos_error_from_errno(errno);
}

DosError remove_file(std::string_view dos_path)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    if (!resolved)
        return resolved.error();
    const auto& status = resolved->status;
    if (resolved->is_root || S_ISDIR(status.st_mode))
        return DosError::AccessDenied;
    // The host's unlink looks at the directory's permissions, not the file's, so the read-only
    // rule has to be enforced here. A link is exempt because its own mode bits say nothing about
    // protection.
    if (!S_ISLNK(status.st_mode) && is_read_only(status))
        return DosError::AccessDenied;
    return ::unlink(resolved->host_path.c_str()) == 0 ? DosError::None : dos_error_from_errno(errno);
}

DosError make_directory(std::string_view dos_path)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::MayBeMissing);
    if (!resolved)
        return resolved.error();
    if (resolved->exists)
        return DosError::AccessDenied;
    if (::mkdir(resolved->host_path.c_str(), 0777) == 0)
        return DosError::None;
    // The name may have been created since the lookup; the answer is then the same as for one
    // found there.
    return errno == EEXIST ? DosError::AccessDenied : dos_error_from_errno(errno);
}

DosError remove_directory(std::string_view dos_path)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    if (!resolved)
        return resolved.error() == DosError::FileNotFound ? DosError::PathNotFound : resolved.error();
    if (!S_ISDIR(resolved->status.st_mode))
        return DosError::PathNotFound;
    if (resolved->is_root)
        return DosError::AccessDenied;
    // The current directory of any drive blocks removal, not just that of the drive named.
    // Identity is compared because two drives can reach one directory by different paths; a
    // current directory that no longer resolves blocks nothing.
    for (int drive = 0; drive < logical_drive_count(); ++drive) {
        const DriveRecord* record = drive_record(drive);
        if (!record)
            continue;
        auto current = resolve_dos_path(DosPath { drive, record->current_directory }, Lookup::Existing);
        if (current && same_identity(current->status, resolved->status))
            return DosError::CurrentDirectory;
    }
    if (::rmdir(resolved->host_path.c_str()) == 0)
        return DosError::None;
    // POSIX lets a host report a directory that is not empty with either of these codes.
    return errno == ENOTEMPTY || errno == EEXIST ? DosError::AccessDenied : dos_error_from_errno(errno);
}

}
