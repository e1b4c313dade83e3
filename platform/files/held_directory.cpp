/*
 * Works on names below a directory that stays open, starting from its descriptor and not from its
 * path. A DOS name is split into checked host components; a walk then opens its directories one by
 * one and yields the parent descriptor and the last component, on which the *at system calls act.
 * The walked directories are cached in the state and reused for the next name, even by const
 * methods. A new walk may close the parent that an earlier one returned, so no method starts a
 * second walk while it still needs the first.
 */
#include "platform/files/held_directory.h"

#include "platform/files/internal/beneath_open.h"
#include "platform/files/internal/drive_state.h"
#include "platform/files/internal/file_fault_points.h"
#include "platform/files/internal/file_from_descriptor.h"
#include "platform/files/internal/file_placement.h"
#include "platform/files/internal/host_attributes.h"
#include "platform/files/internal/host_descriptor.h"
#include "platform/files/internal/host_lookup.h"
#include "platform/files/internal/host_names.h"
#include "platform/files/internal/unnamed_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Making creates missing directories and reports an unusable way as AccessDenied. Looking creates
// nothing and reports it as PathNotFound or, for an unusable last component, FileNotFound.
enum class Purpose { Looking, Making };

// The directory that holds a name's last component, opened link-free, and that component. The
// descriptor belongs to the held directory and stays valid until its next way down.
struct WayDown {
    int parent;
    std::string last;
};

// A directory on the last way down, kept open for the next one.
struct WalkedDirectory {
    std::string name;
    HostDescriptor descriptor;
    dev_t device = 0;
    ino_t inode = 0;
};

// True while `name` in `parent` is still, itself and not through a link, the directory walked into.
bool still_stands(int parent, const WalkedDirectory& walked)
{
    // The walked descriptor is still open, so its inode number cannot have passed to another
    // directory meanwhile: equal device and inode prove it is the same one.
    struct stat status {};
    return ::fstatat(parent, walked.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)
        && status.st_dev == walked.device && status.st_ino == walked.inode;
}

// Splits at backslashes and refuses "." and "..", so that no component can step back up. When
// looking, "a\..\b" fails with PathNotFound because the bad component is a directory on the way,
// but "a\.." with FileNotFound because it comes last. A successful result holds at least one
// component, which way_down relies on.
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
        // The limit counts bytes of the converted host name, not characters of the DOS name.
        if (host->size() > NAME_MAX)
            return DosError::FilenameTooLong;
        components.push_back(std::move(*host));
        if (last)
            return components;
        name.remove_prefix(separator + 1);
    }
}

// ENOTDIR and ELOOP mean that a file or a link stands where a directory is needed. To a caller who
// looks, that is the same as a missing directory; to one who makes directories, it is an obstacle.
DosError way_error(int host_errno, Purpose purpose)
{
    if (host_errno == ENOENT || host_errno == ENOTDIR || host_errno == ELOOP)
        return purpose == Purpose::Making ? DosError::AccessDenied : DosError::PathNotFound;
    return dos_error_from_errno(host_errno);
}

}

// Lookups start at the descriptor, so they still reach the same directory after it is renamed. The
// two paths are text fixed at opening, used to build the paths of what is opened below.
struct HeldDirectory::State {
    HostDescriptor descriptor;
    std::string dos_path;
    std::string host_path;
    // The directories of the last way down, from the top. Members of one
    // directory follow each other; the next way down checks each one still
    // stands under its name (one fstatat) instead of opening it again.
    mutable std::vector<WalkedDirectory> walked;

    // Opens every directory of `name` below the held one; with Making, a missing one is made first.
    Result<WayDown> way_down(std::string_view name, Purpose purpose) const
    {
        auto components = host_components_of(name, purpose);
        if (!components)
            return components.error();
        const std::size_t depth = components->size() - 1;
        int current = descriptor.get();
        std::size_t kept = 0;
        // Checked from the top, each against the parent just confirmed. After "a\b\c.txt" the
        // cache holds a and b: "a\b\d.txt" keeps both, "a\x\y.txt" keeps a, drops b and opens x,
        // and "a\z.txt" uses a and leaves b cached.
        while (kept < depth && kept < walked.size() && walked[kept].name == (*components)[kept]
               && still_stands(current, walked[kept]))
            current = walked[kept++].descriptor.get();
        // Deeper ones stay for a name in a directory further down; a way that parts here replaces them.
        if (kept < depth)
            walked.erase(walked.begin() + static_cast<std::ptrdiff_t>(kept), walked.end());
        for (std::size_t i = kept; i < depth; ++i) {
            std::string& component = (*components)[i];
            int next = open_directory_beneath(current, component);
            if (next < 0 && errno == ENOENT && purpose == Purpose::Making) {
                // EEXIST means that something appeared here since the failed open; the second open
                // decides whether it is a real directory.
                if (::mkdirat(current, component.c_str(), 0777) != 0 && errno != EEXIST)
                    return dos_error_from_errno(errno);
                next = open_directory_beneath(current, component);
            }
            if (next < 0)
                return way_error(errno, purpose);
            // The entry owns the descriptor from here on, so a failing fstat closes it.
            WalkedDirectory entered { std::move(component), HostDescriptor(next) };
            struct stat status {};
            if (::fstat(next, &status) != 0)
                return dos_error_from_errno(errno);
            entered.device = status.st_dev;
            entered.inode = status.st_ino;
            // Growing the vector moves the entries but keeps their descriptor numbers, so
            // `current` stays usable.
            walked.push_back(std::move(entered));
            current = next;
        }
        // The last component is not looked up: it may be missing or be anything, and the caller
        // decides. The loop stops before it, so it has not been moved from.
        return WayDown { current, std::move(components->back()) };
    }

    // lstat of `name`, or the error of the way down to it.
    Result<struct stat> status_of(std::string_view name) const
    {
        auto way = way_down(name, Purpose::Looking);
        if (!way)
            return way.error();
        struct stat status {};
        if (::fstatat(way->parent, way->last.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? DosError::FileNotFound : dos_error_from_errno(errno);
        return status;
    }

    // A held path that already ends in a backslash gets no second one.
    std::string dos_path_of(std::string_view name) const
    {
        std::string path = dos_path;
        if (!path.ends_with('\\'))
            path += '\\';
        path += name;
        return path;
    }

    // Call it only for a name that way_down has accepted: the components are used without a check
    // for an error. Purpose changes only the error code, so Looking accepts the same names as
    // Making.
    std::string host_path_of(std::string_view name) const
    {
        std::string path = host_path;
        for (auto components = host_components_of(name, Purpose::Looking); const std::string& component : *components)
            path = join_host_path(path, component);
        return path;
    }
};

// Starts with an empty state, which open and open_directory fill before they hand the object out.
HeldDirectory::HeldDirectory() : m_state(std::make_unique<State>()) {}
// These members are defined here because unique_ptr needs the complete State to delete it. An
// object that was moved from has no state and can only be destroyed or assigned to.
HeldDirectory::~HeldDirectory() = default;
HeldDirectory::HeldDirectory(HeldDirectory&&) noexcept = default;
HeldDirectory& HeldDirectory::operator=(HeldDirectory&&) noexcept = default;

Result<HeldDirectory> HeldDirectory::open(std::string_view dos_path)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    // The name must be a directory, so even a missing last component counts as a missing path.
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
    // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole name is taken.
    // The conversion below cannot fail, since status_of has already converted the same component.
    auto last = name.substr(name.rfind('\\') + 1);
    return dos_attributes_of(*status, *host_name_of(last));
}

// An error on either side gives false, so false does not prove that two different files exist.
bool HeldDirectory::holds_same_file(std::string_view name, std::string_view dos_path) const
{
    auto below = m_state->status_of(name);
    auto other = resolve_dos_path(dos_path, Lookup::Existing);
    return below && other && below->st_dev == other->status.st_dev && below->st_ino == other->status.st_ino;
}

Result<File> HeldDirectory::open_file(std::string_view name, OpenMode mode) const
{
    faults::before_file_opened();
    auto way = m_state->way_down(name, Purpose::Looking);
    if (!way)
        return way.error();
    std::string host_path = m_state->host_path_of(name);
    if (faults::open_fails(host_path))
        return DosError::AccessDenied;

    // O_NONBLOCK: a FIFO swapped in cannot hang the open.
    const int access = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
    HostDescriptor file(::openat(way->parent, way->last.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) {
        // With O_NOFOLLOW, ELOOP here means that the last component is a symbolic link.
        if (errno == ELOOP)
            return DosError::AccessDenied;
        return errno == ENOENT ? DosError::FileNotFound : dos_error_from_errno(errno);
    }
    // Judges what was really opened, not what the name stood for a moment ago. A directory, device
    // or FIFO ends here.
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return DosError::AccessDenied;
    // Tested here as well because the host lets a privileged user open a read-only file for
    // writing.
    if (mode != OpenMode::Read && is_read_only(opened))
        return DosError::AccessDenied;
    // Non-blocking mode was needed for the open alone; the flag is taken off before the file is
    // handed on.
    int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    return FileFromDescriptor::adopt(std::move(file), m_state->dos_path_of(name), std::move(host_path), mode);
}

Result<HeldDirectory> HeldDirectory::open_directory(std::string_view name) const
{
    auto way = m_state->way_down(name, Purpose::Looking);
    if (!way)
        return way.error();
    // The new object has its own descriptor and an empty cache, so it outlives this one and is not
    // disturbed by its walks.
    HeldDirectory held;
    held.m_state->descriptor = HostDescriptor(open_directory_beneath(way->parent, way->last));
    if (!held.m_state->descriptor.valid())
        return way_error(errno, Purpose::Looking);
    held.m_state->dos_path = m_state->dos_path_of(name);
    held.m_state->host_path = m_state->host_path_of(name);
    return held;
}

Result<std::vector<std::string>> HeldDirectory::subdirectory_names() const
{
    // A description of its own, so that reading it moves no position that the held descriptor shares.
    int listing_descriptor = ::openat(m_state->descriptor.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_descriptor < 0)
        return dos_error_from_errno(errno);
    // Once fdopendir succeeds, closedir closes the descriptor too; when it fails, the descriptor
    // is still ours to close.
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(listing_descriptor), ::closedir);
    if (!listing) {
        ::close(listing_descriptor);
        return dos_error_from_errno(errno);
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;   // readdir leaves errno alone at the end of the listing
        const dirent* host_entry = ::readdir(listing.get());
        if (!host_entry) {
            if (errno != 0)
                return dos_error_from_errno(errno);
            break;
        }
        std::string_view host_name(host_entry->d_name);
        // The type comes from the entry itself, not from a link's target. An entry that vanished
        // since it was read fails here and is skipped, not reported.
        struct stat status {};
        if (host_name == "." || host_name == ".."
            || ::fstatat(m_state->descriptor.get(), host_entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISDIR(status.st_mode))
            continue;
        if (auto name = oem_name_of(host_name))
            names.push_back(std::move(*name));
    }
    // readdir promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

DosError HeldDirectory::remove_directory(std::string_view name) const
{
    auto way = m_state->way_down(name, Purpose::Looking);
    if (!way)
        return way.error();
    struct stat status {};
    if (::fstatat(way->parent, way->last.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? DosError::PathNotFound : dos_error_from_errno(errno);
    if (!S_ISDIR(status.st_mode))
        return DosError::PathNotFound;
    // Compared by device and inode, not by path, because two drives can reach the same host
    // directory under different names. This has to come before the removal, as the host itself
    // would remove an empty current directory.
    for (int drive = 0; drive < logical_drive_count(); ++drive) {
        const DriveRecord* record = drive_record(drive);
        if (!record)
            continue;
        auto current = resolve_dos_path(DosPath { drive, record->current_directory }, Lookup::Existing);
        if (current && current->status.st_dev == status.st_dev && current->status.st_ino == status.st_ino)
            return DosError::CurrentDirectory;
    }
    // unlinkat never follows a link: one swapped in since the look above fails with ENOTDIR.
    if (::unlinkat(way->parent, way->last.c_str(), AT_REMOVEDIR) == 0)
        return DosError::None;
    // The host may report a directory that is not empty with either code.
    if (errno == ENOTEMPTY || errno == EEXIST)
        return DosError::AccessDenied;
    return errno == ENOENT || errno == ENOTDIR ? DosError::PathNotFound : dos_error_from_errno(errno);
}

// The last component is checked as a name but not created: "a\b\c.txt" makes a and a\b.
// Directories made before a failure stay.
DosError HeldDirectory::make_directories_for(std::string_view name) const
{
    auto way = m_state->way_down(name, Purpose::Making);
    return way ? DosError::None : way.error();
}

Result<File> HeldDirectory::create_unnamed_file(std::string_view name) const
{
    if (faults::temp_file_fails())
        return DosError::AccessDenied;
    auto way = m_state->way_down(name, Purpose::Looking);
    if (!way)
        return way.error();
    // Mode 0600 keeps the unfinished content from other users.
    HostDescriptor file = open_unnamed_file(way->parent, O_RDWR, 0600);
    if (!file.valid())
        return dos_error_from_errno(errno);
    // The paths are empty because the file has no name yet.
    return FileFromDescriptor::adopt(std::move(file), {}, {}, OpenMode::ReadWrite);
}

DosError HeldDirectory::place_file(File& file, std::string_view name, const std::function<bool()>& cancelled,
                                   PlacingFlush flush) const
{
    const int descriptor = FileFromDescriptor::descriptor_of(file);
    if (descriptor < 0)
        return DosError::InvalidHandle;
    // Writing out comes before the walk, so a data failure leaves no new directories behind.
    if (DosError written = write_out_for_placing(file, flush); written != DosError::None)
        return written;
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0)
        return dos_error_from_errno(errno);
    if (!S_ISREG(opened.st_mode))
        return DosError::AccessDenied;

    faults::before_file_placed();
    // Walked as late as possible, because directories may have been removed or swapped while the
    // file was being written.
    auto way = m_state->way_down(name, Purpose::Making);
    if (!way)
        return way.error();
    // A copy is made through the descriptor of the directory already reached, never by its path again.
    std::string copy_target = "/proc/self/fd/" + std::to_string(way->parent) + "/" + way->last;
    // The parent descriptor must stay open until this returns, since copy_target names it by
    // number, as in /proc/self/fd/7/c.txt. `cancelled` must therefore not use this held directory:
    // another walk could close the parent.
    return name_complete_file(file, way->parent, way->last, copy_target, flush, std::nullopt, cancelled);
}

}
