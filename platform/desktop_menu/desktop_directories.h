#pragma once

#include <string>

// The user's XDG base directories, where desktop entries, menus and MIME
// types of one user live.
namespace platform::desktop_menu {

// $XDG_DATA_HOME when it holds an absolute path, else ~/.local/share.
std::string xdg_data_home();
// $XDG_CONFIG_HOME when it holds an absolute path, else ~/.config.
std::string xdg_config_home();

}
