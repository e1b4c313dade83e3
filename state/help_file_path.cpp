#include "state/help_file_path.h"

#include "platform/files/system_info.h"

namespace state {

namespace {

constexpr std::string_view help_file_name = "VORLEX2G.HLP";

std::string& current_help_file_path()
{
    static std::string path;
    return path;
}

}

std::string help_file_path_for(std::string_view program_path, std::size_t buffer_size)
{
    std::size_t separator = program_path.find_last_of("\\:");
    std::string path(separator == std::string_view::npos ? std::string_view {} : program_path.substr(0, separator + 1));
    path += path.size() + help_file_name.size() < buffer_size ? help_file_name : "?";
    return path;
}

const std::string& help_file_path()
{
    return current_help_file_path();
}

void build_help_file_path(std::size_t buffer_size)
{
    current_help_file_path() = help_file_path_for(platform::module_path(), buffer_size);
}

}
