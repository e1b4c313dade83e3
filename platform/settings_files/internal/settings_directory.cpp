/*
 * Creates a directory after its missing parents, by calling itself on the path before the last
 * slash.
 */
#include "platform/settings_files/internal/settings_directory.h"

#include <sys/stat.h>

#include <cerrno>

namespace platform {

bool make_settings_directory(const std::string& host_directory)
{
    struct stat status {};
    if (::stat(host_directory.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);
    std::size_t slash = host_directory.rfind('/');
    if (slash != std::string::npos && slash > 0 && !make_settings_directory(host_directory.substr(0, slash)))
        return false;
    // Another process may have made it since the check above.
    return ::mkdir(host_directory.c_str(), 0700) == 0 || errno == EEXIST;
}

}
