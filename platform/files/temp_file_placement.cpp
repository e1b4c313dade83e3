#include "platform/files/temp_file.h"

#include "platform/files/internal/file_copy.h"
#include "platform/files/internal/file_fault_points.h"
#include "platform/files/internal/file_from_descriptor.h"
#include "platform/files/internal/host_descriptor.h"
#include "platform/files/internal/host_lookup.h"
#include "platform/files/internal/unnamed_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

mode_t user_file_mode()
{
    static const mode_t mode = [] {
        mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }();
    return mode;
}

// On the target's file system: a name for the file itself. EXDEV when it lies on another.
DosError name_in_place(int file, const std::string& host_path, const HostDescriptor& directory,
                       const std::string& target_name)
{
    if (faults::rename_crosses_file_systems())
        return DosError::NotSameDevice;
    if (host_path.empty())
        return link_unnamed_file(file, directory.get(), target_name, Placement::Replace);
    if (::renameat(AT_FDCWD, host_path.c_str(), directory.get(), target_name.c_str()) == 0)
        return DosError::None;
    return dos_error_from_errno(errno);
}

}

DosError put_temp_file_in_place(File& file, std::string_view target_dos_path, const std::function<bool()>& cancelled,
                                 std::optional<unsigned> permissions)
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
    if (target->exists && source.st_dev == target->status.st_dev && source.st_ino == target->status.st_ino)
        return DosError::None;

    if (!file.flush_to_disk())
        return DosError::WriteFault;
    // The engines' new files are private while they are made; in place they get
    // the target's permissions, or those of any file the user creates.
    mode_t mode = permissions ? static_cast<mode_t>(*permissions & 07777)
                              : target->exists ? (target->status.st_mode & 07777) : user_file_mode();
    if (::fchmod(descriptor, mode) != 0)
        return dos_error_from_errno(errno);
    source.st_mode = (source.st_mode & ~mode_t(07777)) | mode;

    HostDescriptor directory(::open(target->host_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid())
        return dos_error_from_errno(errno);
    const std::string target_name = target->host_path.substr(target->host_path.rfind('/') + 1);
    const std::string& host_path = FileFromDescriptor::host_path_of(file);
    DosError named = name_in_place(descriptor, host_path, directory, target_name);
    if (named == DosError::None) {
        faults::disk_flush_made();
        ::fsync(directory.get());
        return DosError::None;
    }
    if (named != DosError::NotSameDevice)
        return named;
    return copy_descriptor_into_place(descriptor, source, host_path, target->host_path, Placement::Replace,
                                      cancelled);
}

}
