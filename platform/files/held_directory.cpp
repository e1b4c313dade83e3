#include "platform/files/held_directory.h"

#include "platform/files/internal/beneath_open.h"
#include "platform/files/internal/file_copy.h"
#include "platform/files/internal/file_from_descriptor.h"
#include "platform/files/internal/file_fault_points.h"
#include "platform/files/internal/file_from_descriptor.h"
#include "platform/files/internal/host_attributes.h"
#include "platform/files/internal/host_descriptor.h"
#include "platform/files/internal/host_lookup.h"
#include "platform/files/internal/host_names.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

enum class Purpose { Looking, Making };

// The directory that holds a name's last component, opened link-free, and that component.
struct WayDown {
    HostDescriptor parent;
    std::string last;
};

Result<std::vector<std::string>> host_components_of(std::string_view name, Purpose purpose)
{
    std::vector<std::string> components;
    for (;;) {
        auto separator = name.find('\\');
        auto component = name.substr(0, separator);
        const bool last = separator == std::string_view::npos;
        auto host = component == "." || component == ".." ? std::nullopt : host_name_of(component);
        if (!host)
            return purpose == Purpose::Making ? DosError::AccessDenied
                : last                        ? DosError::FileNotFound
                                              : DosError::PathNotFound;
        if (host->size() > NAME_MAX)
            return DosError::FilenameTooLong;
        components.push_back(std::move(*host));
        if (last)
            return components;
        name.remove_prefix(separator + 1);
    }
}

DosError way_error(int host_errno, Purpose purpose)
{
    if (host_errno == ENOENT || host_errno == ENOTDIR || host_errno == ELOOP)
        return purpose == Purpose::Making ? DosError::AccessDenied : DosError::PathNotFound;
    return dos_error_from_errno(host_errno);
}

}

struct HeldDirectory::State {
    HostDescriptor descriptor;
    std::string dos_path;
    std::string host_path;

    // Opens every directory of `name` below the held one; with Making, a missing one is made first.
    Result<WayDown> way_down(std::string_view name, Purpose purpose) const
    {
        auto components = host_components_of(name, purpose);
        if (!components)
            return components.error();
        HostDescriptor current(::fcntl(descriptor.get(), F_DUPFD_CLOEXEC, 0));
        if (!current.valid())
            return dos_error_from_errno(errno);
        for (std::size_t i = 0; i + 1 < components->size(); ++i) {
            const std::string& component = (*components)[i];
            int next = open_directory_beneath(current.get(), component);
            if (next < 0 && errno == ENOENT && purpose == Purpose::Making) {
                if (::mkdirat(current.get(), component.c_str(), 0777) != 0 && errno != EEXIST)
                    return dos_error_from_errno(errno);
                next = open_directory_beneath(current.get(), component);
            }
            if (next < 0)
                return way_error(errno, purpose);
            current = HostDescriptor(next);
        }
        return WayDown { std::move(current), std::move(components->back()) };
    }

    // lstat of `name`, or the error of the way down to it.
    Result<struct stat> status_of(std::string_view name) const
    {
        auto way = way_down(name, Purpose::Looking);
        if (!way)
            return way.error();
        struct stat status {};
        if (::fstatat(way->parent.get(), way->last.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? DosError::FileNotFound : dos_error_from_errno(errno);
        return status;
    }
};

HeldDirectory::HeldDirectory() : m_state(std::make_unique<State>()) {}
HeldDirectory::~HeldDirectory() = default;
HeldDirectory::HeldDirectory(HeldDirectory&&) noexcept = default;
HeldDirectory& HeldDirectory::operator=(HeldDirectory&&) noexcept = default;

Result<HeldDirectory> HeldDirectory::open(std::string_view dos_path)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    if (!resolved)
        return resolved.error() == DosError::FileNotFound ? DosError::PathNotFound : resolved.error();
    if (!S_ISDIR(resolved->status.st_mode))
        return DosError::PathNotFound;
    HeldDirectory held;
    held.m_state->descriptor = HostDescriptor(::open(resolved->host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!held.m_state->descriptor.valid())
        return dos_error_from_errno(errno);
    held.m_state->dos_path = format_dos_path(resolved->dos);
    held.m_state->host_path = std::move(resolved->host_path);
    return held;
}

Result<std::uint8_t> HeldDirectory::attributes_of(std::string_view name) const
{
    auto status = m_state->status_of(name);
    if (!status)
        return status.error();
    auto last = name.substr(name.rfind('\\') + 1);
    return dos_attributes_of(*status, *host_name_of(last));
}

bool HeldDirectory::holds_same_file(std::string_view name, std::string_view dos_path) const
{
    auto below = m_state->status_of(name);
    auto other = resolve_dos_path(dos_path, Lookup::Existing);
    return below && other && below->st_dev == other->status.st_dev && below->st_ino == other->status.st_ino;
}

Result<File> HeldDirectory::open_file(std::string_view name) const
{
    faults::before_file_opened();
    auto way = m_state->way_down(name, Purpose::Looking);
    if (!way)
        return way.error();
    std::string host_path = m_state->host_path;
    for (auto components = host_components_of(name, Purpose::Looking); const std::string& component : *components)
        host_path = join_host_path(host_path, component);
    if (faults::open_fails(host_path))
        return DosError::AccessDenied;

    // O_NONBLOCK: a FIFO swapped in cannot hang the open.
    HostDescriptor file(::openat(way->parent.get(), way->last.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ELOOP)
            return DosError::AccessDenied;
        return errno == ENOENT ? DosError::FileNotFound : dos_error_from_errno(errno);
    }
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return DosError::AccessDenied;
    int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    std::string dos_path = m_state->dos_path;
    if (!dos_path.ends_with('\\'))
        dos_path += '\\';
    dos_path += name;
    return FileFromDescriptor::adopt(std::move(file), std::move(dos_path), std::move(host_path), OpenMode::Read);
}

DosError HeldDirectory::make_directories_for(std::string_view name) const
{
    auto way = m_state->way_down(name, Purpose::Making);
    return way ? DosError::None : way.error();
}

DosError HeldDirectory::place_file(File& file, std::string_view name, const std::function<bool()>& cancelled) const
{
    const int descriptor = FileFromDescriptor::descriptor_of(file);
    if (descriptor < 0)
        return DosError::InvalidHandle;
    if (!file.flush_to_disk())
        return DosError::WriteFault;
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0)
        return dos_error_from_errno(errno);
    if (!S_ISREG(opened.st_mode))
        return DosError::AccessDenied;

    faults::before_file_placed();
    auto way = m_state->way_down(name, Purpose::Making);
    if (!way)
        return way.error();
    const int parent = way->parent.get();
    const char* last = way->last.c_str();

    // A link's own mode (0777) says nothing about the file that takes its place.
    mode_t mode = 0666 & ~process_umask();
    struct stat existing {};
    if (::fstatat(parent, last, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode))
            return DosError::AccessDenied;
        if (S_ISREG(existing.st_mode))
            mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return dos_error_from_errno(errno);
    }
    if (::fchmod(descriptor, mode) != 0 || ::fstat(descriptor, &opened) != 0)
        return dos_error_from_errno(errno);

    const std::string& host_path = FileFromDescriptor::host_path_of(file);
    if (!faults::rename_crosses_file_systems()) {
        DosError named = DosError::None;
        if (host_path.empty())
            named = link_unnamed_file(descriptor, parent, way->last, Placement::Replace);
        else if (::renameat(AT_FDCWD, host_path.c_str(), parent, last) != 0)
            named = dos_error_from_errno(errno);
        if (named == DosError::None) {
            ::fsync(parent);
            return DosError::None;
        }
        if (named != DosError::NotSameDevice)
            return named;
    }
    // The copy is made through the descriptor of the directory already reached, never by its path again.
    std::string target = "/proc/self/fd/" + std::to_string(parent) + "/" + way->last;
    return copy_descriptor_into_place(descriptor, opened, host_path, target, Placement::Replace, cancelled);
}

}
