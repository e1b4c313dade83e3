#pragma once

#include <string>

// Pictures of every dialog template of the program in its initial state, for
// review: DIRECTORY/N.png for template N.
namespace shell {

// 0 when every template was drawn; 1 otherwise (the failures on stderr).
int render_gallery(const std::string& host_directory);

}
