/*
 * Escapes text for desktop entry files in two layers: an Exec argument is quoted first, and the
 * whole command line is then escaped like other values.
 */
#include "platform/desktop_menu/desktop_entry_text.h"

namespace platform::desktop_menu {

std::string key_file_string(std::string_view utf8)
{
    std::string escaped;
    escaped.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        case ' ':
            // Only the very first blank is escaped: two blanks and "a" become "\s a".
            escaped += escaped.empty() ? "\\s" : " ";
            break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string quoted_exec_argument(std::string_view argument)
{
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + '"';
}

}
