#include "platform/files/file_search.h"

#include "platform/files/drives.h"
#include "platform/files/file.h"
#include "platform/files/system_info.h"
#include "platform/settings_files/profile.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace platform {

namespace {

// Host directories are taken as the host names them: a directory reached
// through a symbolic link (/bin on most systems) is named by its real path,
// because DOS paths never pass through a link.
std::optional<std::string> dos_directory(const std::string& host_directory)
{
    if (host_directory.empty() || host_directory[0] != '/')
        return std::nullopt;
    std::error_code error;
    auto real = std::filesystem::canonical(host_directory, error);
    return dos_path_from_host(error ? host_directory : real.string());
}

}

std::vector<std::string> file_search_directories()
{
    std::vector<std::string> directories;
    if (auto current = current_directory(current_drive()))
        directories.push_back(*current);
    if (auto windows = dos_directory(windows_directory()))
        directories.push_back(*windows);
    std::string program = module_host_path();
    if (auto slash = program.rfind('/'); slash != std::string::npos) {
        if (auto own = dos_directory(program.substr(0, slash + 1)))
            directories.push_back(*own);
    }
    for (auto& directory : path_directories())
        directories.push_back(std::move(directory));
    return directories;
}

std::vector<std::string> path_directories()
{
    std::vector<std::string> directories;
    const char* path = std::getenv("PATH");
    if (!path)
        return directories;
    // Relative and empty entries are left out: they would name whatever directory is current.
    std::string_view rest = path;
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        std::string entry(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (auto directory = dos_directory(entry))
            directories.push_back(*directory);
    }
    return directories;
}

Result<std::string> search_file(std::string_view file_name)
{
    if (file_name.find_first_of("\\:") != std::string_view::npos)
        return file_exists_full_path(file_name);
    for (std::string directory : file_search_directories()) {
        if (directory.back() != '\\')
            directory += '\\';
        directory += file_name;
        if (auto found = file_exists_full_path(directory))
            return found;
    }
    return DosError::FileNotFound;
}

}
