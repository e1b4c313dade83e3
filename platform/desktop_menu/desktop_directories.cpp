#include "platform/desktop_menu/desktop_directories.h"

#include <cstdlib>

namespace platform::desktop_menu {

namespace {

// A relative value is to be ignored, as the base directory rules say.
std::string xdg_directory(const char* variable, const char* below_home)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return value;
    const char* home = std::getenv("HOME");
    std::string base = home && *home ? home : "/";
    if (base.back() != '/')
        base += '/';
    return base + below_home;
}

}

std::string xdg_data_home()
{
    return xdg_directory("XDG_DATA_HOME", ".local/share");
}

std::string xdg_config_home()
{
    return xdg_directory("XDG_CONFIG_HOME", ".config");
}

}
