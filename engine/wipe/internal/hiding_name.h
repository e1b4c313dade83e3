#pragma once

#include <string>
#include <string_view>

namespace engine {

// The one-character name a file is given before a wipe deletes it: the path's
// drive and directory followed by the OEM byte 0xFF (no extension).
std::string hiding_name(std::string_view dos_path);

}
