/*
 * Implements find first and find next over a snapshot. first resolves the directory part of the
 * pattern, reads the whole directory, filters and sorts the entries, and stores them in State;
 * next only hands them out by index. Changes made to the directory during a search therefore do
 * not disturb it, and a returned entry may already be gone.
 */
#include "platform/files/file_find.h"

#include "platform/files/dos_path.h"
#include "platform/files/drives.h"
#include "platform/files/file_attributes.h"
#include "platform/files/internal/host_attributes.h"
#include "platform/files/internal/host_descriptor.h"
#include "platform/files/internal/host_lookup.h"
#include "platform/files/internal/host_names.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr std::uint8_t attributes_found_only_on_request = attribute::hidden | attribute::system | attribute::directory;

// Refuses an entry that has a special bit the mask lacks, so all its special bits must be asked
// for. A hidden directory (0x12) under mask 0x02 leaves 0x10 and is refused; under 0x12 nothing is
// left and it is admitted.
bool mask_admits(std::uint8_t attribute_mask, std::uint8_t attributes)
{
    return (attributes & attributes_found_only_on_request & ~attribute_mask) == 0;
}

FindEntry entry_of(const struct stat& status, std::string name, std::string_view host_name)
{
    FindEntry entry;
    entry.name = std::move(name);
    entry.attributes = dos_attributes_of(status, host_name);
    entry.date_time = dos_date_time_of(status.st_mtime);
    entry.size = S_ISDIR(status.st_mode) ? 0 : static_cast<std::uint64_t>(status.st_size);
    return entry;
}

// Every entry of the directory that the mask admits and the pattern matches, links as themselves.
std::vector<FindEntry> matching_entries(const ResolvedPath& directory, std::string_view pattern, std::uint8_t mask)
{
    std::vector<FindEntry> entries;
    HostDescriptor descriptor(::open(directory.host_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A directory that cannot be opened yields an empty list, which first reports as FileNotFound.
    if (!descriptor.valid())
        return entries;
    // closedir closes the descriptor its stream was made from, so the stream gets a duplicate and
    // the original stays usable for fstatat.
    int listing_descriptor = ::dup(descriptor.get());
    if (listing_descriptor < 0)
        return entries;
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(listing_descriptor), ::closedir);
    if (!listing) {
        ::close(listing_descriptor);
        return entries;
    }
    while (const dirent* host_entry = ::readdir(listing.get())) {
        std::string_view host_name(host_entry->d_name);
        if (host_name == "." || host_name == "..")
            continue;
        struct stat status {};
        // An entry deleted since readdir returned it is left out without ending the search.
        if (::fstatat(descriptor.get(), host_entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        auto entry = entry_of(status, oem_name_or_placeholder(host_name), host_name);
        if (mask_admits(mask, entry.attributes) && dos_pattern_matches(pattern, entry.name))
            entries.push_back(std::move(entry));
    }
    // Different host names can share one placeholder name; the stable sort keeps those in listing
    // order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });

    // Added after the sort so that the dots come first, even before names that sort lower, such as
    // those beginning with "!".
    if (!directory.is_root && (mask & attribute::directory) != 0) {
        std::vector<FindEntry> dots;
        struct stat parent {};
        if (dos_pattern_matches(pattern, "."))
            dots.push_back(entry_of(directory.status, ".", "."));
        if (dos_pattern_matches(pattern, "..") && ::stat(directory.host_directory.c_str(), &parent) == 0)
            dots.push_back(entry_of(parent, "..", ".."));
        entries.insert(entries.begin(), dots.begin(), dots.end());
    }
    return entries;
}

}

struct FileFind::State {
    std::vector<FindEntry> entries;
    std::size_t next = 0;
};

FileFind::FileFind() : m_state(std::make_unique<State>()) {}
// The destructor and moves are defined here because unique_ptr needs the complete State to delete
// it.
FileFind::~FileFind() = default;
FileFind::FileFind(FileFind&&) noexcept = default;
FileFind& FileFind::operator=(FileFind&&) noexcept = default;

DosError FileFind::first(std::string_view pattern, std::uint8_t attribute_mask, FindEntry& entry)
{
    // A moved-from object has no state; first makes a new one, while next reports NoMoreFiles.
    if (!m_state)
        m_state = std::make_unique<State>();
    *m_state = State {};
    auto parts = split_last_component(pattern);
    if (parts.last.empty())
        return DosError::FileNotFound;
    auto directory = resolve_dos_path(parts.directory, Lookup::Existing);
    // What is missing here is the directory, not the file sought, hence the different error.
    if (!directory)
        return directory.error() == DosError::FileNotFound ? DosError::PathNotFound : directory.error();
    if (!S_ISDIR(directory->status.st_mode))
        return DosError::PathNotFound;
    // The 1 is the separator: a directory of 10 characters with the pattern "*.*" counts as 14.
    if (format_dos_path(directory->dos).size() + 1 + parts.last.size() > max_dos_path)
        return DosError::PathNotFound;
    m_state->entries = matching_entries(*directory, parts.last, attribute_mask);
    if (m_state->entries.empty())
        return DosError::FileNotFound;
    return next(entry);
}

DosError FileFind::next(FindEntry& entry)
{
    if (!m_state || m_state->next >= m_state->entries.size())
        return DosError::NoMoreFiles;
    entry = m_state->entries[m_state->next++];
    return DosError::None;
}

}
