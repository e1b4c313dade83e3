/*
 * Translates paths between DOS and host form. The way to the host is left to the DOS path
 * resolver. The way back splits the host path into components, finds the drive whose root covers
 * the longest leading part, and converts the rest name by name. The strict and the placeholder
 * variant share that code and differ in whether a name without a DOS form, or a result that is too
 * long, is refused.
 */
#include "platform/files/drives.h"

#include "platform/files/internal/drive_state.h"
#include "platform/files/dos_path.h"
#include "platform/files/internal/host_lookup.h"
#include "platform/files/internal/host_names.h"
#include "platform/files/internal/host_to_dos.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {

namespace {

// "/srv//data/./x/" gives srv, data, x. A ".." is kept for the caller to deal with.
std::vector<std::string> host_components(std::string_view path)
{
    std::vector<std::string> components;
    while (!path.empty()) {
        auto end = path.find('/');
        auto component = path.substr(0, end);
        path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
        if (!component.empty() && component != ".")
            components.emplace_back(component);
    }
    return components;
}

// realpath allocates the result, hence std::free. It fails for a path that does not exist.
std::optional<std::string> canonical_path(const std::string& path)
{
    std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

// Compares whole components, so a root /data does not match /database, as a text prefix would.
bool starts_with_components(const std::vector<std::string>& path, const std::vector<std::string>& root)
{
    return root.size() <= path.size() && std::equal(root.begin(), root.end(), path.begin());
}

std::optional<std::string> dos_path_through_drives(std::string_view host, bool placeholders)
{
    if (host.empty() || host.front() != '/')
        return std::nullopt;
    auto components = host_components(host);
    // A ".." cannot be cancelled against the name before it, because that name may be a link to
    // somewhere else. The host resolves it, so such a path must exist.
    if (std::find(components.begin(), components.end(), "..") != components.end()) {
        auto canonical = canonical_path(std::string(host));
        if (!canonical)
            return std::nullopt;
        components = host_components(*canonical);
    }

    int best_drive = -1;
    std::size_t best_length = 0;
    for (int drive = 0; drive < logical_drive_count(); ++drive) {
        const DriveRecord* record = drive_record(drive);
        if (!record)
            continue;
        // The root counts both as configured and with its links resolved, since the path may
        // arrive in either form.
        std::vector<std::vector<std::string>> roots { host_components(record->definition.host_root) };
        if (auto canonical = canonical_path(record->definition.host_root))
            roots.push_back(host_components(*canonical));
        for (const auto& root : roots) {
            // The deepest root wins: with roots / and /home/u, /home/u/x belongs to the second (2
            // components against 0). On a tie the lower drive stays. The best_drive test lets the
            // root / match at all, since its length 0 is not greater than the initial 0.
            if (starts_with_components(components, root) && (best_drive < 0 || root.size() > best_length)) {
                best_drive = drive;
                best_length = root.size();
            }
        }
    }
    if (best_drive < 0)
        return std::nullopt;

    DosPath path { best_drive, {} };
    for (std::size_t i = best_length; i < components.size(); ++i) {
        auto oem = oem_name_of(components[i]);
        if (!oem && !placeholders)
            return std::nullopt;
        path.components.push_back(oem ? *oem : oem_name_or_placeholder(components[i]));
    }
    auto text = format_dos_path(path);
    // The length limit binds the strict form alone; with placeholders a longer text is still
    // returned.
    if (text.size() > max_dos_path && !placeholders)
        return std::nullopt;
    return text;
}

}

Result<std::string> host_path(std::string_view dos_path, bool last_may_be_missing)
{
    auto resolved = resolve_dos_path(dos_path, last_may_be_missing ? Lookup::MayBeMissing : Lookup::Existing);
    if (!resolved)
        return resolved.error();
    return std::move(resolved->host_path);
}

std::optional<std::string> dos_path_from_host(std::string_view host_path)
{
    return dos_path_through_drives(host_path, false);
}

std::optional<std::string> dos_path_from_host_with_placeholders(std::string_view host_path)
{
    return dos_path_through_drives(host_path, true);
}

}
