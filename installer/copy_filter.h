#pragma once

#include <string_view>

// Which entries of a copy list the installer copies.
namespace installer {

// An entry whose file name (the name part of its field 1) begins with "*" is
// left out; every other entry is copied.
bool copied_by_installer(std::string_view entry);

}
