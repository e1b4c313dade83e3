#pragma once

#include <string>
#include <string_view>

namespace platform::desktop_menu {

// A title of a group or an item as a menu shows it: UTF-8, control
// characters as blanks, no blanks at either end. The title is in the Windows
// character set.
std::string shown_text(std::string_view title);

}
