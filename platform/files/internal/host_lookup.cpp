/*
 * Walks a DOS path down the host's directories, one component at a time, starting at the drive's
 * root. For each component, find_component tries the exact host name and then, if allowed, a name
 * that differs only in case; resolve_dos_path turns its answer into a DOS error or extends the
 * path found so far. ResolvedPath grows with each step, so the next lookup runs in the directory
 * just found and the DOS path takes on the host's spelling.
 */
#include "platform/files/internal/host_lookup.h"

#include "platform/text_and_time/charset.h"
#include "platform/files/internal/drive_state.h"
#include "platform/files/internal/host_names.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <memory>
#include <vector>

namespace platform {

namespace {

enum class Match { Found, Missing, Ambiguous, Failed };

struct ComponentMatch {
    Match match = Match::Missing;
    std::string host_name;
    std::string oem_name;
    struct stat status {};
    int host_errno = 0;
};

std::vector<std::string> names_ignoring_case(const std::string& directory, std::string_view oem_component)
{
    std::vector<std::string> names;
    // The unique_ptr closes the listing on each way out; a directory that cannot be read gives no
    // names, so the component counts as Missing.
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing.get())) {
        std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        auto oem = oem_name_of(name);
        if (oem && oem_equal_ignoring_case(*oem, oem_component))
            names.emplace_back(name);
    }
    return names;
}

ComponentMatch find_component(const std::string& directory, const std::string& oem_component, const std::string& host_name,
                              NameLookup names)
{
    ComponentMatch result;
    auto exact = join_host_path(directory, host_name);
    // lstat reports a link as the link itself, which lets the walk refuse it before the last
    // component.
    if (::lstat(exact.c_str(), &result.status) == 0) {
        result.match = Match::Found;
        result.host_name = host_name;
        result.oem_name = oem_component;
        return result;
    }
    if (errno != ENOENT) {
        result.match = Match::Failed;
        result.host_errno = errno;
        return result;
    }
    if (names == NameLookup::Exact)
        return result;
    auto candidates = names_ignoring_case(directory, oem_component);
    // For a wanted "readme", the host names "Readme" and "README" together are ambiguous, since
    // nothing tells which is meant.
    if (candidates.size() > 1) {
        result.match = Match::Ambiguous;
        return result;
    }
    // A candidate deleted since the listing leaves the match at Missing.
    if (candidates.empty() || ::lstat(join_host_path(directory, candidates.front()).c_str(), &result.status) != 0)
        return result;
    result.match = Match::Found;
    result.host_name = candidates.front();
    // Has a value here, as names_ignoring_case kept only names with a DOS form.
    result.oem_name = *oem_name_of(candidates.front());
    return result;
}

}

Result<ResolvedPath> resolve_dos_path(std::string_view dos_path, Lookup lookup, NameLookup names)
{
    auto parsed = parse_dos_path(dos_path);
    if (!parsed)
        return parsed.error();
    return resolve_dos_path(*parsed, lookup, names);
}

Result<ResolvedPath> resolve_dos_path(const DosPath& path, Lookup lookup, NameLookup names)
{
    const DriveRecord* record = drive_record(path.drive);
    if (!record)
        return DosError::InvalidDrive;

    ResolvedPath resolved;
    resolved.dos.drive = path.drive;
    resolved.host_path = record->definition.host_root;
    // stat follows a link here, so the drive's root, unlike the directories under it, may be one.
    if (::stat(resolved.host_path.c_str(), &resolved.status) != 0 || !S_ISDIR(resolved.status.st_mode))
        return DosError::DriveNotReady;
    resolved.exists = true;
    resolved.is_root = path.components.empty();
    resolved.host_directory = resolved.host_path;

    for (std::size_t i = 0; i < path.components.size(); ++i) {
        const bool last = i + 1 == path.components.size();
        const auto& component = path.components[i];
        // Only the last component may be missing; a gap higher up is PathNotFound even with
        // MayBeMissing.
        const bool creating = last && lookup == Lookup::MayBeMissing;
        auto host_name = host_name_of(component);
        if (!host_name)
            return creating ? DosError::AccessDenied : last ? DosError::FileNotFound : DosError::PathNotFound;

        auto found = find_component(resolved.host_path, component, *host_name, names);
        switch (found.match) {
        case Match::Failed:
            if (found.host_errno == ENAMETOOLONG)
                return DosError::FilenameTooLong;
            if (found.host_errno == EACCES)
                return DosError::AccessDenied;
            return last ? DosError::FileNotFound : DosError::PathNotFound;
        case Match::Ambiguous:
            return creating ? DosError::AccessDenied : last ? DosError::FileNotFound : DosError::PathNotFound;
        case Match::Missing:
            if (!creating)
                return last ? DosError::FileNotFound : DosError::PathNotFound;
            // Counted in UTF-8 bytes: 200 letters of two bytes each need 400, over the host's 255.
            if (host_name->size() > NAME_MAX)
                return DosError::FilenameTooLong;
            resolved.host_directory = resolved.host_path;
            resolved.host_path = join_host_path(resolved.host_path, *host_name);
            resolved.dos.components.push_back(component);
            resolved.exists = false;
            // Drops the parent directory's status, which the previous step left here.
            resolved.status = {};
            return resolved;
        case Match::Found:
            break;
        }
        if (!last && !S_ISDIR(found.status.st_mode))
            return DosError::PathNotFound;
        // Must come before host_path grows, while that still names the parent.
        resolved.host_directory = resolved.host_path;
        resolved.host_path = join_host_path(resolved.host_path, found.host_name);
        resolved.dos.components.push_back(found.oem_name);
        resolved.status = found.status;
    }
    return resolved;
}

}
