/*
 * Turns a host path into a DOS path by making it absolute, tidying it and mapping it to a drive.
 * These steps work on the path's text, so the file itself need not exist.
 */
#include "shell/command_line_file.h"

#include "platform/files/drives.h"

#include <filesystem>

namespace shell {

std::optional<std::string> command_line_dos_path(const std::string& host_argument)
{
    if (host_argument.empty())
        return std::nullopt;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(host_argument, error);
    if (error)
        return std::nullopt;
    return platform::dos_path_from_host(absolute.lexically_normal().string());
}

}
