/*
 * Copies a regular file into the directory of its target and gives the copy the target's name only
 * when it is complete. The steps must keep their order: check the source, create the copy, write
 * the content, flush it and set mode and times, name it, flush the directory. The copy has no name
 * while it grows where the file system allows that, otherwise a temporary one, and an empty `name`
 * in PartialCopy tells the later steps which case they have.
 */
#include "platform/files/internal/file_copy.h"

#include "platform/files/internal/file_fault_points.h"
#include "platform/files/internal/host_descriptor.h"
#include "platform/files/internal/leftover_files.h"
#include "platform/files/test_hooks.h"

#include <cerrno>
#include <string>
#include <unistd.h>
#include <fcntl.h>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t copy_block = 64 * 1024;

// The copy being made; `name` is empty while it has none.
struct PartialCopy {
    HostDescriptor directory;
    HostDescriptor file;
    std::string name;
};

// Tries a file without a name first and falls back to a named one only when the file system does
// not support that; other errors end the copy.
DosError create_partial_copy(const std::string& directory_path, PartialCopy& copy)
{
    // O_NOFOLLOW would be wrong here: a directory path such as /proc/self/fd/7, the form that
    // place_file builds, itself ends in a link.
    copy.directory = HostDescriptor(::open(directory_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!copy.directory.valid())
        return dos_error_from_errno(errno);
    remove_dead_leftovers(copy.directory.get(), copy_name_prefix, "");
    copy.file = open_unnamed_file(copy.directory.get(), O_WRONLY, 0600);
    if (copy.file.valid())
        return DosError::None;
    if (!unnamed_files_unsupported(errno))
        return dos_error_from_errno(errno);
    for (int attempt = 0; attempt < 100; ++attempt) {
        copy.name = copy_name();
        // O_EXCL refuses a name that is already taken. That EEXIST is the one open error that
        // leads to another name.
        copy.file = HostDescriptor(::openat(copy.directory.get(), copy.name.c_str(),
                                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (copy.file.valid() && mark_as_live(copy.file.get()))
            return DosError::None;
        if (!copy.file.valid() && errno != EEXIST)
            return dos_error_from_errno(errno);
    }
    copy.name.clear();
    return DosError::CannotMake;
}

// Reads at an explicit offset, so the position of the source descriptor neither matters nor moves.
// Cancellation is asked before each block and ends the copy with WriteFault.
DosError copy_content(int source, int target, const std::string& fault_path, const std::function<bool()>& cancelled)
{
    std::vector<char> block(copy_block);
    for (std::int64_t offset = 0;;) {
        if (cancelled && cancelled())
            return DosError::WriteFault;
        if (faults::read_fails(fault_path))
            return DosError::ReadFault;
        ssize_t count = ::pread(source, block.data(), block.size(), offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return dos_error_from_errno(errno);
        if (count == 0)
            return DosError::None;
        // The fault plan can cut a block short: with 65536 bytes read and 1000 allowed, 1000 are
        // written and the result is DiskFull.
        auto allowed = faults::bytes_allowed_for_copy(static_cast<std::size_t>(count));
        std::size_t done = 0;
        // One write may take less than it was given: after 40000 of 65536 bytes, the next call
        // gets the remaining 25536.
        while (done < allowed) {
            ssize_t written = ::write(target, block.data() + done, allowed - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return written < 0 ? dos_error_from_errno(errno) : DosError::WriteFault;
            done += static_cast<std::size_t>(written);
        }
        if (allowed < static_cast<std::size_t>(count))
            return DosError::DiskFull;
        offset += count;
        faults::pause_point("copy-across-file-systems");
    }
}

// Runs after the last write, which would otherwise change the modification time again. Until the
// fchmod the copy keeps its creation mode 0600, so others cannot read it half-written. The mask
// drops the file type: 0100644 becomes 0644.
DosError finish_copy(int target, const struct stat& source_status)
{
    const timespec times[2] = { source_status.st_atim, source_status.st_mtim };
    faults::disk_flush_made();
    if (::fsync(target) != 0 || ::fchmod(target, source_status.st_mode & 07777) != 0 || ::futimens(target, times) != 0)
        return dos_error_from_errno(errno);
    return DosError::None;
}

DosError put_named_in_place(const PartialCopy& copy, const std::string& target_name, Placement placement)
{
    int directory = copy.directory.get();
    if (placement == Placement::Replace)
        return ::renameat(directory, copy.name.c_str(), directory, target_name.c_str()) == 0 ? DosError::None
                                                                                             : dos_error_from_errno(errno);
    // The kernel checks and renames in one step, so a file that appears at the last moment is not
    // overwritten.
    if (::renameat2(directory, copy.name.c_str(), directory, target_name.c_str(), RENAME_NOREPLACE) == 0)
        return DosError::None;
    if (errno == EEXIST)
        return DosError::AccessDenied;
    // EINVAL is how a file system refuses the flag.
    if (errno != EINVAL)
        return dos_error_from_errno(errno);
    // A file system without RENAME_NOREPLACE: a hard link never replaces either.
    if (::linkat(directory, copy.name.c_str(), directory, target_name.c_str(), 0) != 0)
        return errno == EEXIST ? DosError::AccessDenied : dos_error_from_errno(errno);
    ::unlinkat(directory, copy.name.c_str(), 0);
    return DosError::None;
}

}

// source_status is what the caller saw under the name earlier; the file opened here must still be
// that one. O_NONBLOCK keeps the open from waiting on a FIFO.
DosError copy_into_place(const std::string& source_host_path, const struct stat& source_status,
                         const std::string& target_host_path, Placement placement,
                         const std::function<bool()>& cancelled)
{
    HostDescriptor source(::open(source_host_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!source.valid())
        return errno == ELOOP ? DosError::AccessDenied : dos_error_from_errno(errno);
    return copy_descriptor_into_place(source.get(), source_status, source_host_path, target_host_path, placement,
                                      cancelled);
}

DosError copy_descriptor_into_place(int source, const struct stat& source_status, const std::string& fault_path,
                                    const std::string& target_host_path, Placement placement,
                                    const std::function<bool()>& cancelled)
{
    // Same device and inode as before, and a regular file: a source swapped since then is refused.
    // This newer status also supplies the mode and times of the copy, taken before reading can
    // change the access time.
    struct stat opened {};
    if (::fstat(source, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != source_status.st_dev
        || opened.st_ino != source_status.st_ino)
        return DosError::AccessDenied;

    // "/a.txt" splits into "/" and "a.txt", "/srv/a.txt" into "/srv" and "a.txt". The path must
    // contain a slash.
    auto slash = target_host_path.rfind('/');
    std::string directory = slash == 0 ? "/" : target_host_path.substr(0, slash);
    std::string target_name = target_host_path.substr(slash + 1);

    PartialCopy copy;
    DosError error = create_partial_copy(directory, copy);
    if (error != DosError::None)
        return error;
    error = copy_content(source, copy.file.get(), fault_path, cancelled);
    if (error == DosError::None)
        error = finish_copy(copy.file.get(), opened);
    if (error == DosError::None)
        error = copy.name.empty() ? link_unnamed_file(copy.file.get(), copy.directory.get(), target_name, placement)
                                  : put_named_in_place(copy, target_name, placement);
    // The data reached the disk with the flush above; a late complaint of the close changes nothing.
    static_cast<void>(copy.file.close());
    if (error != DosError::None) {
        // A copy without a name disappears when its descriptor is closed; a named one has to be
        // deleted.
        if (!copy.name.empty())
            ::unlinkat(copy.directory.get(), copy.name.c_str(), 0);
        return error;
    }
    // Flushes the directory entry, so that the new name also survives a crash. The target is
    // already in place, so the result does not change the outcome.
    faults::disk_flush_made();
    ::fsync(copy.directory.get());
    return DosError::None;
}

}
