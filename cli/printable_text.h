#pragma once

#include <string>
#include <string_view>

namespace cli {

// A UTF-8 text as it may go to a terminal: control characters (below 32,
// DEL, and U+0080 to U+009F) become visible escapes ("\x1B", "\u009B"), so
// that a name from an archive or a directory can never rewrite the terminal.
std::string printable(std::string_view utf8);

}
