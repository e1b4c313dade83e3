#pragma once

#include <optional>
#include <string>
#include <string_view>

// One item of a group as a desktop entry: what Program Manager's additem
// names, made into something the desktop can start.
namespace platform::desktop_menu {

// The texts are in the Windows character set; the paths are DOS paths.
struct ProgramItem {
    std::string program;    // the whole command line is the program's path
    std::string title;      // empty: the program's file name
    std::string icon_path;  // empty: the program's own
};

// The title under which the item is shown and kept.
std::string item_title(const ProgramItem& item);

// The item's desktop entry, carrying the category of its group; nullopt when
// the program's path has no host path (no such drive or directory, or a name
// the host cannot hold). Whether the program file itself is there yet does
// not matter.
//
// A help file (name ending in ".HLP", any case) is opened in the help viewer
// of the vorlex20 beside it. The console program vorlex-cli runs in a
// terminal. The icon is the PNG of the icon file's base name beside the
// icon file, when there is one; else a generic icon of the desktop's theme.
std::optional<std::string> item_desktop_entry(const ProgramItem& item, std::string_view category);

}
