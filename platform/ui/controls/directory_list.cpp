/*
 * Lists files, subdirectories and drives into a list box and turns a chosen entry back into a
 * piece of path. dlg_dir_list splits the path, makes its drive and directory current and only then
 * sends the directory message; list_box_procedure answers that with fill_directory_listing, which
 * adds the entries through list_add_string. dlg_dir_select reads the bracket marks that
 * fill_directory_listing wrote, so the two must agree on them. Patterns and names are OEM towards
 * the file functions and ANSI towards the windows.
 */
#include "platform/ui/controls/directory_list.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/internal/builtin_controls.h"
#include "platform/text_and_time/charset.h"
#include "platform/files/drives.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_find.h"
#include "platform/ui/window_system.h"

#include <cctype>

namespace platform::ui {

namespace {

bool has_wildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

// With the exclusive bit an entry needs at least one of the named kinds. Without it, hidden and
// system entries need their own bit, while read-only and archive ones pass unasked. The bitwise
// test relies on listing and attribute bits sharing their positions.
bool file_wanted(const FindEntry& entry, std::uint16_t attributes)
{
    constexpr std::uint16_t kinds = listing::read_only | listing::hidden | listing::system | listing::archive;
    if (attributes & listing::exclusive)
        return (entry.attributes & attributes & kinds) != 0;
    if ((entry.attributes & attribute::hidden) && !(attributes & listing::hidden))
        return false;
    if ((entry.attributes & attribute::system) && !(attributes & listing::system))
        return false;
    return true;
}

// Splits "C:\DIR\*.TXT" into the place to go to ("C:\DIR") and the pattern.
struct PathSpec {
    std::string place;
    std::string pattern;
};

PathSpec split_path_spec(const std::string& oem)
{
    PathSpec spec;
    std::size_t cut = oem.find_last_of("\\:");
    if (cut == std::string::npos) {
        spec.pattern = oem;
    } else {
        // The separator stays with the place: "C:*.TXT" gives "C:" and "*.TXT", and a root keeps
        // its backslash.
        spec.place = oem.substr(0, cut + 1);
        spec.pattern = oem.substr(cut + 1);
    }
    if (spec.pattern.empty())
        spec.pattern = "*.*";
    // A last part without wildcards that names a directory is entered.
    if (!has_wildcard(spec.pattern)) {
        auto attributes = get_file_attributes(spec.place + spec.pattern);
        if (attributes && (*attributes & attribute::directory)) {
            // "C:\DOS" was cut into "C:\" and "DOS"; when DOS is a directory, the place becomes
            // "C:\DOS" and the pattern "*.*".
            spec.place += spec.pattern;
            spec.pattern = "*.*";
        }
    }
    return spec;
}

bool enter_place(const std::string& place)
{
    if (place.empty())
        return true;
    std::string rest = place;
    int previous_drive = current_drive();
    if (rest.size() >= 2 && rest[1] == ':') {
        int drive = std::toupper(static_cast<unsigned char>(rest[0])) - 'A';
        if (set_current_drive(drive) != DosError::None)
            return false;
        rest = rest.substr(2);
    }
    if (rest.empty())
        return true;
    // A trailing backslash goes unless it is the whole path: "\DIR\" becomes "\DIR", but "\" still
    // means the root.
    if (rest.size() > 1 && rest.back() == '\\')
        rest.pop_back();
    if (change_current_directory(rest) != DosError::None) {
        // The drive was switched before the directory could be tried, so a failure puts the old
        // one back.
        set_current_drive(previous_drive);
        return false;
    }
    return true;
}

}

MessageResult fill_directory_listing(WindowHandle list, std::uint16_t attributes, std::string_view ansi_pattern)
{
    std::string pattern = ansi_to_oem(ansi_pattern);
    std::uint8_t mask = static_cast<std::uint8_t>(attributes & (listing::hidden | listing::system | listing::directory));
    // Stays an error until something is added, so a listing without matches reports list_error;
    // otherwise the index of the last entry added is returned.
    MessageResult last = list_error;
    FileFind find;
    FindEntry entry;
    // False for exclusive with just directories or drives: 0x8010 names none of the four file
    // kinds, so files are skipped.
    bool wants_files = !(attributes & listing::exclusive)
        || (attributes & (listing::read_only | listing::hidden | listing::system | listing::archive));
    DosError found = find.first(pattern, mask, entry);
    // A missing path ends the listing before the drives; other errors merely skip the loop, and
    // the drives are still added.
    if (found == DosError::PathNotFound)
        return list_error;
    for (; found == DosError::None; found = find.next(entry)) {
        std::string text;
        if (entry.attributes & attribute::directory) {
            if (!(attributes & listing::directory) || entry.name == ".")
                continue;
            text = "[";   // appended piece by piece: GCC 12 misreports "[" + string + "]" at -O3
            text += oem_to_ansi(entry.name);
            text += ']';
        } else {
            if (!wants_files || !file_wanted(entry, attributes))
                continue;
            text = oem_to_ansi(entry.name);
        }
        MessageResult added = list_add_string(list, text);
        if (added < 0)
            return added;
        last = added;
    }
    if (attributes & listing::drives) {
        for (const DriveDefinition& drive : drive_table()) {
            std::string text = std::string("[-") + static_cast<char>(std::tolower(static_cast<unsigned char>(drive.letter))) + "-]";
            MessageResult added = list_add_string(list, text);
            if (added < 0)
                return added;
            last = added;
        }
    }
    return last;
}

bool dlg_dir_list(WindowHandle dialog, std::string& path, int list_id, int path_id, std::uint16_t attributes)
{
    PathSpec spec = split_path_spec(ansi_to_oem(path));
    if (!enter_place(spec.place))
        return false;
    if (list_id != 0) {
        WindowHandle list = get_dlg_item(dialog, list_id);
        if (!list)
            return false;
        list_reset_content(list);
        std::string pattern = oem_to_ansi(spec.pattern);
        // The pattern has no path left, so it is matched in the directory that enter_place has
        // just made current.
        send_message(list, list_message::directory, attributes, reinterpret_cast<LongParam>(pattern.c_str()));
    }
    if (path_id != 0) {
        auto directory = current_directory(current_drive());
        if (directory)
            set_dlg_item_text(dialog, path_id, oem_to_ansi(*directory));
    }
    path = oem_to_ansi(spec.pattern);
    return true;
}

bool dlg_dir_select(WindowHandle dialog, std::string& text, int list_id)
{
    WindowHandle list = get_dlg_item(dialog, list_id);
    MessageResult index = list_get_current_selection(list);
    if (index < 0)
        return false;
    std::string entry;
    if (list_get_text(list, static_cast<int>(index), entry) < 0)
        return false;
    // Drives are tested first because "[-c-]" would also pass the bracket test below. Without the
    // length check "[-]" would match, its one hyphen counted at both ends.
    if (entry.size() >= 5 && entry.starts_with("[-") && entry.ends_with("-]")) {
        text = std::string(1, ansi_upper_char(entry[2])) + ":";
        return true;
    }
    if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
        text = entry.substr(1, entry.size() - 2) + "\\";
        return true;
    }
    text = entry;
    return false;
}

}
