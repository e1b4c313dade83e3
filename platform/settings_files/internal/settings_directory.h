#pragma once

#include <string>

namespace platform {

// The Windows directory and its missing parents, created owner-only (0700);
// true when it is a directory afterwards.
bool make_settings_directory(const std::string& host_directory);

}
