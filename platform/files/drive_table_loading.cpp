/*
 * Builds the drive table and then sets the starting drive and directory. C stands for the host
 * root and H for the home directory; mounted volumes then take free letters, and the settings come
 * last so that they can replace or remove any of these. A map keeps one definition per letter
 * while the sources are merged. The finished table must be installed before the host working
 * directory is translated to a DOS path.
 */
#include "platform/files/drives.h"

#include "platform/text_and_time/charset.h"
#include "platform/files/internal/mount_table.h"
#include "platform/settings_files/profile.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view drive_section = "Drives";
constexpr std::string_view platform_settings = "platform.ini";

std::string home_directory()
{
    // A relative HOME is passed over, since a drive root has to be absolute; the password entry of
    // the effective user is next, and "/" the last resort.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return "/";
}

std::string trimmed(std::string_view text)
{
    auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::optional<DriveType> drive_type_named(std::string_view name)
{
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    if (lower == "removable")
        return DriveType::Removable;
    if (lower == "fixed")
        return DriveType::Fixed;
    if (lower == "remote")
        return DriveType::Remote;
    return std::nullopt;
}

// Accepts "d", "D" and " D: ", all giving 'D'; a longer key names no drive.
std::optional<char> drive_letter_of_key(std::string_view key)
{
    auto text = trimmed(key);
    if (text.size() == 2 && text[1] == ':')
        text.pop_back();
    if (text.size() != 1)
        return std::nullopt;
    char letter = static_cast<char>(text[0] & ~0x20);
    if (letter < 'A' || letter > 'Z')
        return std::nullopt;
    return letter;
}

// "path", "path,removable", "path,fixed", "path,remote"; the path may hold commas.
DriveDefinition parse_drive_value(char letter, std::string_view value)
{
    DriveDefinition definition { letter, trimmed(value), DriveType::Fixed };
    // Text after the last comma is cut off only if it names a type: "/mnt/a,b,remote" gives
    // "/mnt/a,b" and Remote, while "/mnt/a,b" stays whole and Fixed.
    if (auto comma = definition.host_root.rfind(','); comma != std::string::npos) {
        if (auto type = drive_type_named(trimmed(std::string_view(definition.host_root).substr(comma + 1)))) {
            definition.type = *type;
            definition.host_root = trimmed(std::string_view(definition.host_root).substr(0, comma));
        }
    }
    return definition;
}

void apply_configured_drives(std::map<char, DriveDefinition>& drives)
{
    for (const auto& key : get_private_profile_keys(drive_section, platform_settings)) {
        auto letter = drive_letter_of_key(key);
        if (!letter)
            continue;
        auto value = ansi_to_utf8(get_private_profile_string(drive_section, key, "", platform_settings));
        // An empty value takes the drive away, even C or H.
        if (trimmed(value).empty()) {
            drives.erase(*letter);
            continue;
        }
        auto definition = parse_drive_value(*letter, value);
        // A value that is not an absolute host path is ignored, and the letter keeps what it had
        // before.
        if (!definition.host_root.empty() && definition.host_root.front() == '/')
            drives[*letter] = definition;
    }
}

void add_mounted_volumes(std::map<char, DriveDefinition>& drives)
{
    char next_letter = 'D';
    for (const auto& volume : mounted_volumes()) {
        // A mount point that is already a drive root, such as "/" under C, gets no second letter.
        bool known = std::any_of(drives.begin(), drives.end(),
                                 [&](const auto& entry) { return entry.second.host_root == volume.mount_point; });
        if (known)
            continue;
        // Letters already taken are skipped: with C and H present, new volumes get D, E, F, G,
        // then I. After Z the remaining volumes get none.
        while (next_letter <= 'Z' && drives.contains(next_letter))
            ++next_letter;
        if (next_letter > 'Z')
            return;
        drives[next_letter] = DriveDefinition { next_letter, volume.mount_point, volume.type };
    }
}

std::optional<std::string> host_working_directory()
{
    std::string buffer(4096, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return std::nullopt;
    // Cuts the buffer at getcwd's terminator, or the zero bytes would count as part of the path.
    buffer.resize(buffer.find('\0'));
    return buffer;
}

}

void load_drive_table()
{
    // Marks the table loaded, so that nothing below loads it again.
    set_drive_table({});

    std::map<char, DriveDefinition> drives;
    drives['C'] = DriveDefinition { 'C', "/", DriveType::Fixed };
    drives['H'] = DriveDefinition { 'H', home_directory(), DriveType::Fixed };
    add_mounted_volumes(drives);
    apply_configured_drives(drives);

    std::vector<DriveDefinition> table;
    // C goes to the front unless the settings removed it; the others follow by letter, as the map
    // is ordered.
    if (auto c = drives.find('C'); c != drives.end())
        table.push_back(c->second);
    for (const auto& [letter, definition] : drives) {
        if (letter != 'C')
            table.push_back(definition);
    }
    set_drive_table(std::move(table));

    // A working directory without a DOS form: its nearest parent that has one.
    auto working_directory = host_working_directory();
    while (working_directory && !working_directory->empty()) {
        if (auto dos_directory = dos_path_from_host(*working_directory)) {
            if (set_current_drive((*dos_directory)[0] - 'A') == DosError::None)
                change_current_directory(*dos_directory);
            return;
        }
        std::size_t slash = working_directory->rfind('/');
        // "/" is the last candidate; shortening it would give "/" again without end.
        if (*working_directory == "/" || slash == std::string::npos)
            return;
        // "/a/b" becomes "/a", and "/a" becomes "/" rather than an empty string.
        working_directory->resize(slash == 0 ? 1 : slash);
    }
}

}
