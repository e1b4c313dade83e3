/*
 * Keeps each directory open by its descriptor and looks names up relative to it, so renaming a
 * parent on the host does not lead a walk elsewhere. The start is resolved from a DOS path; below
 * it a caller can take names from entries and pass them to open_subdirectory or file_size, which
 * turn them back into host names. Comparing identities shows whether a directory has been visited
 * before.
 */
#include "platform/files/directory_tree.h"

#include "platform/files/internal/beneath_open.h"
#include "platform/files/internal/host_descriptor.h"
#include "platform/files/internal/host_lookup.h"
#include "platform/files/internal/host_names.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Both factories hand out an object only with a valid descriptor and its identity filled in, so
// the other methods do not check for it.
struct TreeDirectory::State {
    HostDescriptor descriptor;
    Identity identity;
};

namespace {

Result<TreeDirectory::Identity> identity_of(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISDIR(status.st_mode))
        return DosError::PathNotFound;
    return TreeDirectory::Identity { static_cast<std::uint64_t>(status.st_dev),
                                     static_cast<std::uint64_t>(status.st_ino) };
}

}

TreeDirectory::TreeDirectory() : m_state(std::make_unique<State>()) {}
// Defaulted here, where State is complete, as unique_ptr needs to delete it. A moved-from object
// has no state and may only be assigned to or destroyed.
TreeDirectory::~TreeDirectory() = default;
TreeDirectory::TreeDirectory(TreeDirectory&&) noexcept = default;
TreeDirectory& TreeDirectory::operator=(TreeDirectory&&) noexcept = default;

Result<TreeDirectory> TreeDirectory::open(std::string_view dos_path)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    if (!resolved || !S_ISDIR(resolved->status.st_mode))
        return DosError::PathNotFound;
    TreeDirectory directory;
    directory.m_state->descriptor =
        HostDescriptor(::open(resolved->host_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!directory.m_state->descriptor.valid())
        return DosError::PathNotFound;
    auto identity = identity_of(directory.m_state->descriptor.get());
    // What was looked up must be what was opened, not something swapped in meanwhile.
    if (!identity || identity->device != static_cast<std::uint64_t>(resolved->status.st_dev)
        || identity->inode != static_cast<std::uint64_t>(resolved->status.st_ino))
        return DosError::PathNotFound;
    directory.m_state->identity = *identity;
    return directory;
}

Result<TreeDirectory> TreeDirectory::open_subdirectory(std::string_view oem_name) const
{
    // Both names are real directories, and ".." would lead out of the tree.
    auto host_name = oem_name == "." || oem_name == ".." ? std::nullopt : host_name_of(oem_name);
    if (!host_name)
        return DosError::PathNotFound;
    TreeDirectory directory;
    directory.m_state->descriptor = HostDescriptor(open_directory_beneath(m_state->descriptor.get(), *host_name));
    if (!directory.m_state->descriptor.valid())
        return DosError::PathNotFound;
    auto identity = identity_of(directory.m_state->descriptor.get());
    if (!identity)
        return identity.error();
    directory.m_state->identity = *identity;
    return directory;
}

std::vector<TreeDirectory::Entry> TreeDirectory::entries() const
{
    std::vector<Entry> entries;
    // A fresh descriptor is opened because closedir closes the one it is given and reading moves
    // its position; the held one must stay usable for later calls.
    int listing_descriptor = ::openat(m_state->descriptor.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_descriptor < 0)
        return entries;
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(listing_descriptor), ::closedir);
    // fdopendir owns the descriptor only when it succeeds, so after a failure it has to be closed
    // here.
    if (!listing) {
        ::close(listing_descriptor);
        return entries;
    }
    while (const dirent* host_entry = ::readdir(listing.get())) {
        if (host_entry->d_name[0] == '.')
            continue;
        unsigned char type = host_entry->d_type;
        // Some file systems report no type in the listing. It is then asked for without following
        // links, so a link stays DT_UNKNOWN and is left out.
        if (type == DT_UNKNOWN) {
            struct stat status {};
            if (::fstatat(m_state->descriptor.get(), host_entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type != DT_REG && type != DT_DIR)
            continue;
        auto name = oem_name_of(host_entry->d_name);
        if (!name)
            continue;
        entries.push_back({ std::move(*name), type == DT_DIR });
    }
    // readdir promises no order. std::string compares characters as unsigned bytes, so 0x80 and
    // above sort after ASCII.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

Result<std::uint64_t> TreeDirectory::file_size(std::string_view oem_name) const
{
    auto host_name = host_name_of(oem_name);
    struct stat status {};
    if (!host_name || ::fstatat(m_state->descriptor.get(), host_name->c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(status.st_mode))
        return DosError::FileNotFound;
    return static_cast<std::uint64_t>(status.st_size);
}

TreeDirectory::Identity TreeDirectory::identity() const
{
    return m_state->identity;
}

}
