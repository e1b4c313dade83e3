#pragma once

#include <string>
#include <string_view>

// Values of desktop entry files (the key file format of freedesktop.org).
namespace platform::desktop_menu {

// A string value: backslashes, line breaks, carriage returns and tabs are
// escaped, and a leading blank, which readers would drop, too.
std::string key_file_string(std::string_view utf8);

// One argument of an Exec command line, in double quotes: inside them '"',
// '`', '$' and '\' are escaped with a backslash and '%' is doubled, so that
// no character of a path is taken for a field code or a separator. The
// result still goes through key_file_string as part of the whole Exec value.
std::string quoted_exec_argument(std::string_view argument);

}
