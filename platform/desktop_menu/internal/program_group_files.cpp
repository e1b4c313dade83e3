/*
 * Creates, finds and removes the files of one program group in three directories that the
 * constructor fixes. create writes the menu file last, and exists takes that file alone as the
 * sign of the group. write_entry gives an entry a name that begins with the group's prefix, and
 * remove finds the entries again by that prefix. The object remembers no state of the files, so
 * each call looks at the file system anew.
 */
#include "platform/desktop_menu/internal/program_group_files.h"

#include "platform/desktop_menu/desktop_directories.h"
#include "platform/desktop_menu/desktop_entry_text.h"
#include "platform/desktop_menu/helper_program.h"
#include "platform/desktop_menu/internal/menu_file_names.h"
#include "platform/desktop_menu/internal/shown_text.h"
#include "platform/files/atomic_host_write.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::desktop_menu {

namespace {

// What the desktop shows of these files is for everyone who may read the home directory.
constexpr unsigned readable_file_mode = 0644;

// lstat looks at a link itself, so a link whose target is missing counts as there.
bool is_there(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Makes the directory with its parents when needed; one that exists already is no failure.
bool write_file(const std::string& directory, const std::string& name, std::string_view content)
{
    std::error_code failure;
    std::filesystem::create_directories(directory, failure);
    if (failure)
        return false;
    return write_host_file_atomically(directory + "/" + name, content, readable_file_mode);
}

// Removes the file (a link as itself); true when it is gone, also when it was never there.
bool remove_file(const std::string& path, bool& was_there)
{
    // was_there is set but never cleared, so several calls can share one flag.
    if (::unlink(path.c_str()) == 0) {
        was_there = true;
        return true;
    }
    return errno == ENOENT;
}

// The Category here must equal the one that category() supplies for the entries, or the submenu
// stays empty. The key goes in without XML escaping because group_key makes it of lower-case
// letters, digits and "-" only.
std::string menu_text(std::string_view key)
{
    return "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
           "<Menu>\n"
           "  <Name>Applications</Name>\n"
           "  <Menu>\n"
           "    <Name>" + std::string(menu_file_prefix) + std::string(key) + "</Name>\n"
           "    <Directory>" + directory_file_name(key) + "</Directory>\n"
           "    <Include>\n"
           "      <Category>" + group_category(key) + "</Category>\n"
           "    </Include>\n"
           "  </Menu>\n"
           "</Menu>\n";
}

std::string directory_text(std::string_view group_name)
{
    // The escaping keeps a line break in the group name from starting a line of its own in the
    // file.
    return "[Desktop Entry]\n"
           "Type=Directory\n"
           "Name=" + key_file_string(shown_text(group_name)) + "\n"
           "Icon=folder\n";
}

}

// The key ignores case, while m_name keeps the spelling for the name that the submenu shows.
ProgramGroupFiles::ProgramGroupFiles(std::string_view group_name)
    : m_name(group_name)
    , m_key(group_key(group_name))
    , m_applications(xdg_data_home() + "/applications")
    , m_directories(xdg_data_home() + "/desktop-directories")
    , m_menus(xdg_config_home() + "/menus/applications-merged")
{
}

bool ProgramGroupFiles::exists() const
{
    return is_there(m_menus + "/" + menu_file_name(m_key));
}

// Each file is checked by itself, so a call after a half-finished one adds just what is lacking. A
// directory file that is there keeps its name, even when the group is now spelt in other case.
bool ProgramGroupFiles::create() const
{
    // The directory file first: a menu never names one that is not there.
    if (!is_there(m_directories + "/" + directory_file_name(m_key))
        && !write_file(m_directories, directory_file_name(m_key), directory_text(m_name)))
        return false;
    return exists() || write_file(m_menus, menu_file_name(m_key), menu_text(m_key));
}

bool ProgramGroupFiles::remove() const
{
    // The entries are collected before the first is deleted, because it is unspecified whether a
    // directory iterator notices changes made while it runs.
    std::vector<std::string> entries;
    std::error_code failure;
    const std::string prefix = entry_file_prefix(m_key);
    // An applications directory that cannot be opened, such as one not made yet, gives no entries,
    // and the removal goes on with the other two files.
    for (std::filesystem::directory_iterator it(m_applications, failure), end; !failure && it != end;
         it.increment(failure)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".desktop"))
            entries.push_back(it->path().string());
    }
    bool removed = true;
    bool entries_removed = false;
    // remove_file stands to the left of "&&" so that it still runs after an earlier entry has
    // failed.
    for (const std::string& entry : entries)
        removed = remove_file(entry, entries_removed) && removed;
    // Kept apart from entries_removed, since the database needs an update only when an entry has
    // gone, not for the menu or directory file.
    bool found = entries_removed;
    // The menu before its directory file, the reverse of their making.
    removed = remove_file(m_menus + "/" + menu_file_name(m_key), found) && removed;
    removed = remove_file(m_directories + "/" + directory_file_name(m_key), found) && removed;
    if (entries_removed)
        update_desktop_database(m_applications);
    return found && removed;
}

bool ProgramGroupFiles::write_entry(std::string_view title, std::string_view entry_text) const
{
    if (!write_file(m_applications, entry_file_name(m_key, item_key(title)), entry_text))
        return false;
    update_desktop_database(m_applications);
    return true;
}

std::string ProgramGroupFiles::category() const
{
    return group_category(m_key);
}

}
