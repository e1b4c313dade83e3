/*
 * Builds the help file's path from the program's path and provides one shared string to hold it.
 */
#include "state/help_file_path.h"

namespace state {

std::string make_help_file_path(std::string_view program_path, std::size_t room)
{
    constexpr std::string_view help_file_name = "VORLEX2G.HLP";
    std::size_t cut = program_path.find_last_of("\\:");
    std::string path(cut == std::string_view::npos ? std::string_view {} : program_path.substr(0, cut + 1));
    // Strictly less leaves the terminator its byte: "C:\V\" needs a room of at least 18.
    if (path.size() + help_file_name.size() < room)
        path += help_file_name;
    else
        path += "?";
    return path;
}

std::string& help_file_path()
{
    static std::string path;
    return path;
}

}
