/*
 * Turns path values from the setup script into DOS paths. resolve_spec takes the disk identifier
 * off a specification, disk_directory finds that disk's directory through the default script and
 * the install directories, and join_path puts the two together. The other functions split paths
 * and compare text.
 */
#include "installer/script_paths.h"

#include "installer/install_directories.h"
#include "installer/script_lookups.h"

namespace installer {

namespace {

bool ends_a_directory(char c)
{
    return c == '/' || c == '\\' || c == ':';
}

std::string_view without_leading_dot_pairs(std::string_view path)
{
    // "..\A" is left alone, because its second character is no separator.
    while (path.size() >= 2 && path[0] == '.' && (path[1] == '/' || path[1] == '\\'))
        path.remove_prefix(2);
    return path;
}

char ascii_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool contains_ignoring_case(std::string_view text, std::string_view part)
{
    if (part.size() > text.size())
        return false;
    for (std::size_t start = 0; start + part.size() <= text.size(); ++start) {
        std::size_t i = 0;
        while (i < part.size() && ascii_upper(text[start + i]) == ascii_upper(part[i]))
            ++i;
        // An empty part matches at once, even in an empty text.
        if (i == part.size())
            return true;
    }
    return false;
}

}

// `relative` must not point into `directory`, whose buffer may move while it grows.
void join_path(std::string& directory, std::string_view relative)
{
    if (relative.size() >= 2 && relative[1] == ':')
        relative.remove_prefix(2);
    relative = without_leading_dot_pairs(relative);
    if (relative.empty() || relative == ".")
        return;
    // "C:\" and "C:" take no further "\", so "C:" with "A" gives "C:A".
    if (!directory.empty() && !ends_a_directory(directory.back()))
        directory += '\\';
    directory += relative;
}

std::string_view name_part(std::string_view path)
{
    std::size_t last = path.find_last_of("/\\:");
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

void cut_to_directory(std::string& path)
{
    path.resize(path.size() - name_part(path).size());
    // The separator stays when it is the whole path or follows a drive, since "A:" without it
    // would mean the drive's current directory.
    if (path.size() > 1 && (path.back() == '/' || path.back() == '\\') && path[path.size() - 2] != ':')
        path.pop_back();
}

bool disk_directory(char disk, std::string& out)
{
    const InstallDirectories& directories = install_directories();
    if (disk == '0') {
        out = directories.target_directory;
        return true;
    }
    std::string value;
    if (!lookup_value(nullptr, "Disketten", { &disk, 1 }, value)) {
        out.clear();
        return false;
    }
    std::string field;
    get_field(value, 1, field);
    // Whatever is not empty and does not begin with "." counts as absolute.
    if (!field.empty() && field[0] != '.') {
        out = field;
        return true;
    }
    // When the source already points at that directory (the user named it when asked for the disk), it is used as it is.
    out = directories.source_directory;
    // With field ".\DISK2" the source "A:\" gives "A:\DISK2", and the source "A:\DISK2" stays. A
    // match anywhere in the source counts, and an empty field always matches.
    if (!contains_ignoring_case(directories.source_directory, without_leading_dot_pairs(field)))
        join_path(out, field);
    return true;
}

std::string resolve_spec(std::string_view spec)
{
    std::string directory;
    // "C:\X" comes back unchanged unless "Disketten" has a key C.
    if (spec.size() >= 2 && spec[1] == ':' && disk_directory(spec[0], directory)) {
        join_path(directory, spec.substr(2));
        return directory;
    }
    return std::string(spec);
}

}
