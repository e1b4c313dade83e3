#pragma once

#include <string>
#include <string_view>

// The files through which one Program Manager group appears on the desktop:
// its items' desktop entries in $XDG_DATA_HOME/applications, a directory
// file in $XDG_DATA_HOME/desktop-directories with the name the submenu shows,
// and a menu file in $XDG_CONFIG_HOME/menus/applications-merged that makes
// the submenu of the application menu and takes in the entries by their
// category. Names: menu_file_names.h. Every file is replaced atomically.
namespace platform::desktop_menu {

class ProgramGroupFiles {
public:
    // The group name is in the Windows character set. The directories are
    // those of the environment at this moment.
    explicit ProgramGroupFiles(std::string_view group_name);

    // True when the group's menu file is there.
    bool exists() const;
    // Writes the menu and directory files that are missing; what is there,
    // the entries included, stays as it is.
    bool create() const;
    // Removes the group's entries, menu file and directory file, nothing
    // else. False when none of them was there or one could not be removed.
    bool remove() const;
    // Writes the entry of the item with this title (Windows character set),
    // replacing an entry of the same title.
    bool write_entry(std::string_view title, std::string_view entry_text) const;

    // The category that the group's entries carry.
    std::string category() const;

private:
    std::string m_name;
    std::string m_key;
    std::string m_applications;
    std::string m_directories;
    std::string m_menus;
};

}
