/*
 * Shortens a path from the left, trading one directory component per round for ".." until the text
 * fits or only the file name remains.
 */
#include "state/shorten_path.h"

namespace state {

std::string shorten_path(std::string_view path, std::size_t limit)
{
    if (path.size() <= limit)
        return std::string(path);
    std::size_t first_separator = path.find('\\');
    if (first_separator == std::string_view::npos)
        return std::string(path);

    std::string result(path.substr(0, first_separator));
    std::string_view rest = path.substr(first_separator);
    for (;;) {
        // The search starts at 1 because rest itself begins with a separator.
        std::size_t next_separator = rest.find('\\', 1);
        if (next_separator == std::string_view::npos) {
            // Only the file name is left: it is kept even when the result gets too long.
            result += rest;
            return result;
        }
        result += "\\..";
        rest = rest.substr(next_separator);
        // With limit 18, "C:\one\two\file.txt" (19 characters) has 5 + 13 = 18 after one round,
        // which is not below 18, so a second round gives "C:\..\..\file.txt" with 17.
        if (result.size() + rest.size() < limit) {
            result += rest;
            return result;
        }
    }
}

}
