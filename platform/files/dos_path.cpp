/*
 * Turns DOS path text into a drive number and components and back, using only the text, the
 * current drive and the current directory recorded for the drive. Parsing ends by formatting the
 * result, so the length limit applies to the full path rather than to what was typed.
 */
#include "platform/files/dos_path.h"

#include "platform/files/internal/drive_state.h"

namespace platform {

namespace {

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}

Result<DosPath> parse_dos_path(std::string_view text)
{
    DosPath path;
    path.drive = current_drive();
    if (text.size() >= 2 && text[1] == ':') {
        if (!is_drive_letter(text[0]))
            return DosError::InvalidDrive;
        // Clearing bit 0x20 makes the letter upper case: 'h' becomes 'H', drive 7.
        path.drive = (text[0] & ~0x20) - 'A';
        text.remove_prefix(2);
    }
    const DriveRecord* record = drive_record(path.drive);
    if (!record)
        return DosError::InvalidDrive;
    // Without a leading backslash the path starts in the drive's current directory: with WORK
    // current on C, "C:A\..\B" gives "C:\WORK\B".
    if (text.empty() || text.front() != '\\')
        path.components = record->current_directory;

    while (!text.empty()) {
        auto end = text.find('\\');
        auto component = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (component.empty() || component == ".")
            continue;
        // This may also drop components that came from the current directory, but going above the
        // root is an error.
        if (component == "..") {
            if (path.components.empty())
                return DosError::PathNotFound;
            path.components.pop_back();
            continue;
        }
        path.components.emplace_back(component);
    }
    if (format_dos_path(path).size() > max_dos_path)
        return DosError::PathNotFound;
    return path;
}

std::string format_dos_path(const DosPath& path)
{
    std::string result { static_cast<char>('A' + path.drive), ':' };
    if (path.components.empty())
        return result + '\\';
    for (const auto& component : path.components) {
        result += '\\';
        result += component;
    }
    return result;
}

DosPattern split_last_component(std::string_view dos_path)
{
    // The directory keeps its backslash, so "\A.TXT" yields "\" and not an empty directory, which
    // would be a relative one.
    auto separator = dos_path.rfind('\\');
    if (separator != std::string_view::npos)
        return { std::string(dos_path.substr(0, separator + 1)), std::string(dos_path.substr(separator + 1)) };
    if (dos_path.size() >= 2 && dos_path[1] == ':')
        return { std::string(dos_path.substr(0, 2)), std::string(dos_path.substr(2)) };
    return { std::string(), std::string(dos_path) };
}

}
