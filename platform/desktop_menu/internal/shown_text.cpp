/*
 * Blanks out control bytes and trims on the title's own bytes, converting to UTF-8 last; a title
 * of nothing but blanks gives an empty string.
 */
#include "platform/desktop_menu/internal/shown_text.h"

#include "platform/text_and_time/charset.h"

namespace platform::desktop_menu {

std::string shown_text(std::string_view title)
{
    std::string one_line(title);
    for (char& c : one_line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    std::size_t begin = one_line.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    std::size_t end = one_line.find_last_not_of(' ');
    return ansi_to_utf8(std::string_view(one_line).substr(begin, end - begin + 1));
}

}
